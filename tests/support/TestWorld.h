#pragma once
// A headless engine for tests: fixed 0.02 s frames, time, random seed and log reset.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <string>
#include <vector>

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
    // Runs whole frames of kFrame seconds (unscaled).
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine_.frame(kFrame);
    }
    // Runs frames until the given unscaled time has passed.
    void run(float seconds) { step(static_cast<int>(seconds / kFrame + 0.5f)); }

    // The objects of that name not on their way out, oldest first.
    std::vector<SceneObject*> liveNamed(const std::string& name) {
        std::vector<SceneObject*> out;
        for (const auto& o : scene().objects())
            if (o->name() == name && !o->destroyPending()) out.push_back(o.get());
        return out;
    }
    int countNamed(const std::string& name) { return static_cast<int>(liveNamed(name).size()); }

private:
    Engine engine_;
};
