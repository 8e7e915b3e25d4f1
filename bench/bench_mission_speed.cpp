// The tenth mission won by the bot, headless and on one core, through the game's own run loop
// (the same session script a player's run would be), in this process: game seconds simulated
// per wall second and the peak resident memory. The baseline is the same session stopped where
// the mission starts (start-up, content, menus); the mission's own cost is the difference.
//   game s per wall s of the mission                 target at least 300
//   peak resident memory (VmHWM)                     target under 250 MB
// Usage: bench_mission_speed [benchmark flags]
#include "AlternatingTimer.h"

#include <benchmark/benchmark.h>

#include "game/AutomationHooks.h"
#include "platform/app/App.h"
#include "platform/app/Options.h"
#include "platform/core/Log.h"
#include "platform/store/TemporaryStore.h"
#include "state/PrefsTool.h"

#include <sched.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

constexpr int kLevel = 10;
constexpr double kTargetSpeed = 300;
constexpr double kTargetPeakMb = 250;

const std::string kToMission =
    "until object btnPlay 5\n"
    "wait 0.5\n"
    "click btnPlay\n"
    "wait 0.5\n"
    "click btnWeaponPlay\n"
    "wait 0.5\n"
    "click btnMission" +
    std::to_string(kLevel) +
    "\n"
    "wait 0.5\n"
    "click btnStartGame\n"
    "wait 2\n";
const std::string kWin = kToMission +
                         "autoplay on\n"
                         "until success 200\n"
                         "wait 3\n";

struct Run {
    double wall = 0;
    double gameSeconds = 0;
    long frames = 0;
    bool ok = false;
    std::string why;
};

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One session in a fresh data folder with the missions open (not timed: the folder, the
// script); timed: the whole run loop, from loading the content to writing the report.
Run session(const std::string& script) {
    TemporaryFolder data;
    TemporaryFolder out;
    std::FILE* quiet = std::fopen("/dev/null", "w");
    const int primed = runPrefsTool({"set", "MissionUnlock", std::to_string(kLevel)},
                                    data.path().string(), quiet, quiet);
    if (quiet) std::fclose(quiet);
    Run r;
    if (primed != 0) {
        r.why = "the prefs tool could not open the missions";
        return r;
    }
    const fs::path scriptFile = out.path() / "session.txt";
    const fs::path reportFile = out.path() / "run.json";
    std::ofstream(scriptFile) << script;

    Options o;
    o.headless = true;
    o.seed = 1;
    o.seedGiven = true;
    o.noAds = true;
    o.dataDir = data.path().string();
    o.contentDir = TORMEVIK_CONTENT_DIR;
    o.artDir = TORMEVIK_ART_DIR;
    o.script = scriptFile.string();
    o.report = reportFile.string();

    const auto t0 = std::chrono::steady_clock::now();
    const int code = runApp(o);
    r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    const nlohmann::json j = nlohmann::json::parse(readFile(reportFile), nullptr, false);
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

void BM_TenthMissionUnderAutoplay(benchmark::State& state) {
    Log::setConsoleLevel(LogLevel::Warning);
    Run full, menus;
    std::string failure;
    AlternatingTimer timer;
    timer.run(
        state,
        [&] {
            full = session(kWin);
            if (!full.ok) failure = full.why;
            return full.wall;
        },
        [&] {
            menus = session(kToMission);
            if (!menus.ok) failure = menus.why;
            return menus.wall;
        },
        [] {});
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const double passes = static_cast<double>(state.iterations());
    const double missionWall = (timer.oursSeconds - timer.rawSeconds) / passes;
    const double missionGame = full.gameSeconds - menus.gameSeconds;
    const long missionFrames = full.frames - menus.frames;
    gSpeed = missionGame / missionWall;
    state.counters["mission_game_s"] = missionGame;
    state.counters["mission_game_s_per_wall_s"] = gSpeed;
    state.counters["mission_frame_us"] = 1e6 * missionWall / static_cast<double>(missionFrames);
    state.counters["session_game_s_per_wall_s"] = full.gameSeconds * passes / timer.oursSeconds;
    state.counters["startup_and_menus_wall_s"] = timer.rawSeconds / passes;
    state.counters["peak_MB"] = static_cast<double>(peakResidentKb()) / 1024;
}
BENCHMARK(BM_TenthMissionUnderAutoplay)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
}  // namespace

int main(int argc, char** argv) {
    // One core, as the target is stated for one.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu() < 0 ? 0 : sched_getcpu(), &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) std::perror("sched_setaffinity");
    installAutomationHooks();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double peakMb = static_cast<double>(peakResidentKb()) / 1024;
    std::printf("mission game s per wall s: %.1f (target >= %.0f)\n", gSpeed, kTargetSpeed);
    std::printf("peak resident memory: %.1f MB (target < %.0f)\n", peakMb, kTargetPeakMb);
    return 0;
}
