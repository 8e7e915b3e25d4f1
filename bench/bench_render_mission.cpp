// The heaviest missions drawn through the GL back end as a player sees them: the shipped content,
// the bot playing, 1280x720 on SDL's offscreen driver. Mesa's software rasteriser is given two
// threads (LP_NUM_THREADS=2 unless set), the machine a laptop without a working GPU driver has.
// For each level the same session cycles, in blocks of frames, through the default and the low
// quality, each drawn normally and as flat untextured geometry (the fill floor: same objects,
// no texture, light, fog or sky), and a block per quality that counts the fragments drawn
// (overdraw = fragments that passed the depth test / pixels). Figures are medians over blocks.
// fps is wall-clock of whole frames (game, render, the driver's raster threads): the machine may
// be shared, so run it at a quiet moment and repeat. The peak resident memory is printed last.
//   fps at 1280x720, 2 threads, default quality    target at least 30
//   fps at the low quality                          target at least 60
// Usage: bench_render_mission [--levels=5,9] [--seconds=S] [benchmark flags]
#include <benchmark/benchmark.h>

#include "MissionSession.h"
#include "game/AutomationHooks.h"
#include "game/GameHooks.h"
#include "platform/app/App.h"
#include "platform/app/AppHooks.h"
#include "platform/app/Options.h"
#include "platform/core/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/RenderQuality.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TemporaryStore.h"
#include "state/PrefsTool.h"

#include <nlohmann/json.hpp>

#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBlockFrames = 16;
constexpr int kSettleFrames = 4;  // frames after a switch that are not counted
constexpr double kTargetDefaultFps = 30;
constexpr double kTargetLowFps = 60;
constexpr double kPixels = 1280.0 * 720.0;

std::vector<int> gLevels = {5, 9};
double gSeconds = 10;  // game seconds measured per level

enum Phase { DefaultLit, DefaultFlat, LowLit, LowFlat, DefaultCount, LowCount, PhaseCount };
bool lowPhase(int p) {
    return p == LowLit || p == LowFlat || p == LowCount;
}
bool flatPhase(int p) {
    return p == DefaultFlat || p == LowFlat;
}
bool countPhase(int p) {
    return p == DefaultCount || p == LowCount;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// CPU seconds of this process's threads: the calling thread, and the rasteriser's threads
// (named "llvmpipe-N" by Mesa), so a loaded machine's stolen time does not count as ours.
struct CpuTimes {
    double main = 0, raster = 0;
};
CpuTimes cpuTimes() {
    CpuTimes t;
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    t.main = static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
        std::ifstream in(task.path() / "stat");
        std::string line;
        std::getline(in, line);
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        if (line.compare(open + 1, 8, "llvmpipe") != 0) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int k = 3; k <= 15 && rest >> field; ++k) {
            if (k == 14) utime = std::stod(field);
            if (k == 15) stime = std::stod(field);
        }
        t.raster += (utime + stime) / tick;
    }
    return t;
}

struct Samples {
    std::vector<double> fps[PhaseCount];
    std::vector<double> mainMs[PhaseCount], rasterMs[PhaseCount];
    std::vector<double> calls[PhaseCount], triangles[PhaseCount], objects[PhaseCount],
        overdraw[PhaseCount];
};

int gLevel = 0;  // the level being measured

// Wraps the bot: its feed() runs once at the start of every frame the bot plays, which makes it
// the frame clock; between calls the renderer's statistics hold the frame just ended.
class TimedBot final : public Autoplayer {
public:
    TimedBot(std::unique_ptr<Autoplayer> inner, Samples& out)
        : inner_(std::move(inner)), out_(out) {}
    ~TimedBot() override { setPhase(-1); }

    void feed(InputState& input, float dt) override {
        const auto now = Clock::now();
        auto* gl = dynamic_cast<GlRenderer*>(Renderer::current());
        if (gl && frame_ > 0) {
            const int inBlock = (frame_ - 1) % kBlockFrames;
            if (inBlock >= kSettleFrames) {
                const FrameStats& s = gl->stats();
                const int p = phase_;
                blockSeconds_ += std::chrono::duration<double>(now - last_).count();
                ++blockFrames_;
                out_.calls[p].push_back(s.drawCalls);
                out_.triangles[p].push_back(s.triangles);
                out_.objects[p].push_back(s.objects);
                if (s.sceneFragments >= 0)
                    out_.overdraw[p].push_back(static_cast<double>(s.sceneFragments) / kPixels);
            }
            if (inBlock == kSettleFrames - 1) blockCpu_ = cpuTimes();
            if (inBlock == kBlockFrames - 1) {
                saveView(*gl);
                const CpuTimes c = cpuTimes();
                if (blockFrames_ > 1 && !countPhase(phase_)) {
                    out_.fps[phase_].push_back(blockFrames_ / blockSeconds_);
                    out_.mainMs[phase_].push_back(1e3 * (c.main - blockCpu_.main) / blockFrames_);
                    out_.rasterMs[phase_].push_back(1e3 * (c.raster - blockCpu_.raster) /
                                                    blockFrames_);
                }
                blockFrames_ = 0;
                blockSeconds_ = 0;
            }
        }
        if (frame_ % kBlockFrames == 0)
            setPhase(static_cast<int>((frame_ / kBlockFrames) % PhaseCount));
        ++frame_;
        last_ = now;
        inner_->feed(input, dt);
    }
    void release(InputState& input) override { inner_->release(input); }

private:
    // With TORMEVIK_BENCH_SHOTS set, the window as the player saw it at the end of the first
    // block of each quality (a screenshot is always drawn at full size; this shows the scale).
    void saveView(const GlRenderer& gl) {
        const char* dir = std::getenv("TORMEVIK_BENCH_SHOTS");
        if (!dir || (phase_ != DefaultLit && phase_ != LowLit)) return;
        bool& saved = phase_ == DefaultLit ? savedDefault_ : savedLow_;
        if (saved) return;
        saved = true;
        const std::string name = "level" + std::to_string(gLevel) +
                                 (phase_ == DefaultLit ? "_default.png" : "_low.png");
        gl.readPixels().savePng((fs::path(dir) / name).string());
    }

    void setPhase(int p) {
        auto* gl = dynamic_cast<GlRenderer*>(Renderer::current());
        if (p < 0) {
            if (gl) {
                gl->setFlatShading(false);
                gl->setCountFragments(false);
            }
            RenderQuality::set(RenderQuality::high());
            return;
        }
        phase_ = p;
        RenderQuality::set(lowPhase(p) ? RenderQuality::low() : RenderQuality::high());
        if (gl) {
            gl->setFlatShading(flatPhase(p));
            gl->setCountFragments(countPhase(p));
        }
    }

    std::unique_ptr<Autoplayer> inner_;
    Samples& out_;
    long frame_ = 0;
    int phase_ = 0;
    Clock::time_point last_;
    int blockFrames_ = 0;
    double blockSeconds_ = 0;
    CpuTimes blockCpu_;
    bool savedDefault_ = false, savedLow_ = false;
};

Samples* gSamples = nullptr;

std::string script(int level) {
    return scriptToMission(level) +
           "autoplay on\n"
           "wait " +
           std::to_string(gSeconds) +
           "\n"
           "autoplay off\n"
           // A screenshot line opens the GL context for the whole run.
           "screenshot mission.png\n";
}

bool session(int level, std::string& why) {
    MissionSession files;
    if (!files.prepare(level, script(level), why)) return false;
    const TemporaryFolder& out = files.out;
    Options o = files.options();
    o.windowWidth = 1280;
    o.windowHeight = 720;
    const fs::path cwd = fs::current_path();
    fs::current_path(out.path());
    const int code = runApp(o);
    fs::current_path(cwd);
    const nlohmann::json j = files.report();
    if (code != 0 || j.is_discarded()) {
        why = "the session failed (exit " + std::to_string(code) +
              "): " + (j.is_discarded() ? std::string("no report") : j["script"].dump());
        return false;
    }
    if (const char* keep = std::getenv("TORMEVIK_BENCH_SHOTS")) {
        fs::copy_file(out.path() / "mission.png",
                      fs::path(keep) / ("mission" + std::to_string(level) + ".png"),
                      fs::copy_options::overwrite_existing);
    }
    return true;
}

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::stol(line.substr(n + 1));
    return -1;
}

struct Result {
    double fps[PhaseCount] = {};
    double mainMs[PhaseCount] = {}, rasterMs[PhaseCount] = {};
};
std::vector<std::pair<int, Result>> gResults;

void BM_MissionFrames(benchmark::State& state, int level) {
    Log::setConsoleLevel(LogLevel::Warning);
    Samples samples;
    gSamples = &samples;
    gLevel = level;
    for (auto _ : state) {
        std::string why;
        if (!session(level, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    gSamples = nullptr;
    Result r;
    const char* names[PhaseCount] = {"default", "default_flat", "low", "low_flat", "", ""};
    for (int p = 0; p < PhaseCount; ++p) {
        r.fps[p] = median(samples.fps[p]);
        r.mainMs[p] = median(samples.mainMs[p]);
        r.rasterMs[p] = median(samples.rasterMs[p]);
        if (!countPhase(p)) {
            state.counters[std::string(names[p]) + "_fps"] = r.fps[p];
            state.counters[std::string(names[p]) + "_main_ms"] = r.mainMs[p];
            state.counters[std::string(names[p]) + "_raster_ms"] = r.rasterMs[p];
        }
    }
    state.counters["default_calls"] = median(samples.calls[DefaultLit]);
    state.counters["default_tris"] = median(samples.triangles[DefaultLit]);
    state.counters["default_objects"] = median(samples.objects[DefaultLit]);
    state.counters["default_overdraw"] = median(samples.overdraw[DefaultCount]);
    state.counters["low_calls"] = median(samples.calls[LowLit]);
    state.counters["low_tris"] = median(samples.triangles[LowLit]);
    state.counters["low_objects"] = median(samples.objects[LowLit]);
    state.counters["low_overdraw"] = median(samples.overdraw[LowCount]);
    state.counters["blocks"] = static_cast<double>(samples.fps[DefaultLit].size());
    gResults.emplace_back(level, r);
    std::printf(
        "level %d: default %.1f fps (flat %.1f), low %.1f fps (flat %.1f); calls %.0f / %.0f, "
        "triangles %.0f / %.0f, objects %.0f / %.0f, overdraw %.2f / %.2f\n",
        level, r.fps[DefaultLit], r.fps[DefaultFlat], r.fps[LowLit], r.fps[LowFlat],
        median(samples.calls[DefaultLit]), median(samples.calls[LowLit]),
        median(samples.triangles[DefaultLit]), median(samples.triangles[LowLit]),
        median(samples.objects[DefaultLit]), median(samples.objects[LowLit]),
        median(samples.overdraw[DefaultCount]), median(samples.overdraw[LowCount]));
    for (int p : {DefaultLit, DefaultFlat, LowLit, LowFlat})
        std::printf("  %-12s CPU per frame: main thread %.1f ms, raster threads %.1f ms\n",
                    names[p], r.mainMs[p], r.rasterMs[p]);
}

void parseOwnFlags(int& argc, char** argv) {
    int w = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--levels=", 0) == 0) {
            gLevels.clear();
            std::stringstream s(a.substr(9));
            std::string item;
            while (std::getline(s, item, ','))
                gLevels.push_back(std::stoi(item));
        } else if (a.rfind("--seconds=", 0) == 0) {
            gSeconds = std::stod(a.substr(10));
        } else {
            argv[w++] = argv[i];
        }
    }
    argc = w;
}
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    parseOwnFlags(argc, argv);
    installGameHooks();
    installAutomationHooks();
    AppHooks hooks = appHooks();
    auto make = hooks.makeAutoplayer;
    hooks.makeAutoplayer = [make](bool demo) -> std::unique_ptr<Autoplayer> {
        auto bot = make ? make(demo) : nullptr;
        if (!bot || !gSamples) return bot;
        return std::make_unique<TimedBot>(std::move(bot), *gSamples);
    };
    setAppHooks(std::move(hooks));

    std::printf("LP_NUM_THREADS=%s, 1280x720, %.0f game s per level\n",
                std::getenv("LP_NUM_THREADS"), gSeconds);
    for (int level : gLevels)
        benchmark::RegisterBenchmark(("BM_MissionFrames/" + std::to_string(level)).c_str(),
                                     [level](benchmark::State& s) { BM_MissionFrames(s, level); })
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [level, r] : gResults) {
        std::printf("level %d: default %.1f fps (target >= %.0f), low %.1f fps (target >= %.0f)\n",
                    level, r.fps[DefaultLit], kTargetDefaultFps, r.fps[LowLit], kTargetLowFps);
    }
    std::printf("peak resident memory: %.1f MB\n", statusKb("VmHWM:") / 1024.0);
    return 0;
}
