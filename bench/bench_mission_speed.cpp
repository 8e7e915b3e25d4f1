// The tenth mission won by the bot, headless and on one core, through the game's own run loop
// (the same session script a player's run would be), in this process: game seconds simulated
// per second of this thread's CPU time, the share of the frame each part of the engine takes,
// and the peak resident memory. The baseline is the same session stopped where the mission
// starts (start-up, content, menus); the mission's own cost is the difference. Each iteration
// gives one figure; the median over the iterations is reported.
//   game s per CPU s of the mission                  target at least 250
//   Bullet's step                                    target at most a quarter of the frame
//   peak resident memory (VmHWM)                     target under 100 MB
// Usage: bench_mission_speed [benchmark flags]
#include <benchmark/benchmark.h>

#include "MissionSession.h"
#include "game/AutomationHooks.h"
#include "game/GameHooks.h"
#include "platform/app/App.h"
#include "platform/app/Options.h"
#include "platform/core/FrameProfile.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TemporaryStore.h"
#include "state/PrefsTool.h"

#include <sched.h>
#include <time.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr int kLevel = 10;
constexpr double kTargetSpeed = 250;
constexpr double kTargetPeakMb = 100;
constexpr double kTargetPhysicsShare = 0.25;
constexpr int kIterations = 5;
constexpr int kSections = static_cast<int>(FrameProfile::Section::Count);
using Split = std::array<double, kSections>;

const std::string kToMission = scriptToMission(kLevel);
const std::string kWin = kToMission +
                         "autoplay on\n"
                         "until success 200\n"
                         "wait 3\n";

struct Run {
    double cpu = 0;  // seconds of this thread's CPU time
    Split split{};
    double gameSeconds = 0;
    long frames = 0;
    bool ok = false;
    std::string why;
};

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// One session in a fresh data folder with the missions open (not timed: the folder, the
// script); timed: the whole run loop, from loading the content to writing the report.
Run session(const std::string& script) {
    MissionSession files;
    Run r;
    if (!files.prepare(kLevel, script, r.why)) return r;
    const Options o = files.options();

    FrameProfile::reset();
    FrameProfile::setEnabled(true);
    const double t0 = threadCpuSeconds();
    const int code = runApp(o);
    r.cpu = threadCpuSeconds() - t0;
    FrameProfile::setEnabled(false);
    r.split = FrameProfile::totals();

    const nlohmann::json j = files.report();
    if (code != 0 || j.is_discarded()) {
        r.why = "the session failed (exit " + std::to_string(code) +
                "): " + (j.is_discarded() ? std::string("no report") : j["script"].dump());
        return r;
    }
    r.gameSeconds = j["time"].get<double>();
    r.frames = j["frames"].get<long>();
    r.ok = true;
    return r;
}

long peakResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

double gSpeed = 0;
double gPhysicsShare = 0;

void BM_TenthMissionUnderAutoplay(benchmark::State& state) {
    Log::setConsoleLevel(LogLevel::Warning);
    std::vector<double> speeds, frameUs, physicsShares;
    Split sum{};
    double gameSeconds = 0;
    bool fullFirst = true;  // alternate, so neither always meets caches the other warmed
    for (auto _ : state) {
        Run full, menus;
        if (fullFirst) {
            full = session(kWin);
            menus = session(kToMission);
        } else {
            menus = session(kToMission);
            full = session(kWin);
        }
        fullFirst = !fullFirst;
        if (!full.ok || !menus.ok) {
            state.SkipWithError((full.ok ? menus.why : full.why).c_str());
            return;
        }
        const double cpu = full.cpu - menus.cpu;
        gameSeconds = full.gameSeconds - menus.gameSeconds;
        state.SetIterationTime(cpu);
        speeds.push_back(gameSeconds / cpu);
        frameUs.push_back(1e6 * cpu / static_cast<double>(full.frames - menus.frames));
        Split mission{};
        double total = 0;
        for (int k = 0; k < kSections; ++k) {
            mission[k] = std::max(full.split[k] - menus.split[k], 0.0);
            total += mission[k];
            sum[k] += mission[k];
        }
        physicsShares.push_back(
            total > 0 ? mission[static_cast<int>(FrameProfile::Section::Physics)] / total : 0);
    }
    gSpeed = median(speeds);
    gPhysicsShare = median(physicsShares);
    state.counters["mission_game_s"] = gameSeconds;
    state.counters["mission_game_s_per_cpu_s"] = gSpeed;
    state.counters["mission_frame_cpu_us"] = median(frameUs);
    state.counters["physics_share"] = gPhysicsShare;
    state.counters["peak_MB"] = static_cast<double>(peakResidentKb()) / 1024;
    double total = 0;
    for (double v : sum)
        total += v;
    std::printf("frame split over %zu iterations (elapsed time inside the frames):\n", speeds.size());
    for (int k = 0; k < kSections; ++k) {
        std::printf("  %-11s %5.1f%%\n", FrameProfile::name(static_cast<FrameProfile::Section>(k)),
                    total > 0 ? 100 * sum[k] / total : 0.0);
    }
}
BENCHMARK(BM_TenthMissionUnderAutoplay)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations);
}  // namespace

int main(int argc, char** argv) {
    // One core, as the target is stated for one.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu() < 0 ? 0 : sched_getcpu(), &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) std::perror("sched_setaffinity");
    installGameHooks();
    installAutomationHooks();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double peakMb = static_cast<double>(peakResidentKb()) / 1024;
    std::printf("mission game s per CPU s (median): %.1f (target >= %.0f)\n", gSpeed, kTargetSpeed);
    std::printf("Bullet's step, share of the frame (median): %.2f (target <= %.2f)\n",
                gPhysicsShare, kTargetPhysicsShare);
    std::printf("peak resident memory: %.1f MB (target < %.0f)\n", peakMb, kTargetPeakMb);
    return 0;
}
