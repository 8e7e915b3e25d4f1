#pragma once
// A headless engine for tests: fixed frames (0.02 s unless set), time, random seed and log reset.
// In the game's tests it also starts from the game's initial shared state and puts it back after.
#include "platform/core/Engine.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <string>
#include <vector>

#ifdef TORMEVIK_TEST_GAME_STATE
#include "support/GameProcessState.h"
#endif

class TestWorld {
public:
    static constexpr float kFrame = 0.02f;

    explicit TestWorld(std::uint64_t seed = 1) {
        Time::reset();
        Random::seed(seed);
        Log::setConsoleLevel(LogLevel::Off);  // tests read Log::lines() instead
        Log::startCapture();
    }
    ~TestWorld() {
        Log::stopCapture();
        Time::reset();
    }

    Engine& engine() { return engine_; }
    Scene& scene() { return engine_.activeScene(); }
    SceneObject& spawn(std::string name = "Object", Transform* parent = nullptr) {
        return scene().createObject(std::move(name), parent);
    }
    // The length of the frames step() and run() take, unscaled seconds.
    float frameLength() const { return frame_; }
    void setFrameLength(float seconds) { frame_ = seconds; }
    // Runs whole frames of frameLength() seconds (unscaled).
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine_.frame(frame_);
    }
    // Runs frames until the given unscaled time has passed.
    void run(float seconds) { step(static_cast<int>(seconds / frame_ + 0.5f)); }

    // The objects of that name not on their way out, oldest first.
    std::vector<SceneObject*> liveNamed(const std::string& name) {
        std::vector<SceneObject*> out;
        for (const auto& o : scene().objects())
            if (o->name() == name && !o->destroyPending()) out.push_back(o.get());
        return out;
    }
    int countNamed(const std::string& name) { return static_cast<int>(liveNamed(name).size()); }

private:
    // First member: every engine-level state starts fresh for this world and goes with it.
    EngineContext::Scope context_;
#ifdef TORMEVIK_TEST_GAME_STATE
    GameProcessState gameState_;  // before the engine: put back after its objects are gone
#endif
    Engine engine_;
    float frame_ = kFrame;
};
