#pragma once
// Eases the global time scale toward a target instead of snapping it, so slow motion sets in
// and wears off smoothly. The physics step follows the scale (0.02 s at normal speed), as the
// bullets expect. It runs on wall-clock time, so a slowed world does not slow its own fade.
#include "platform/core/Scene.h"

class TimeScaleFader final : public SceneService {
public:
    explicit TimeScaleFader(Scene& scene) : SceneService(scene) {}
    // A fade left unfinished when its scene goes is completed there and then: the next scene
    // never starts in half-slowed time.
    ~TimeScaleFader() override;

    // Moves the time scale toward target (never below 0) by speed per unscaled second, starting
    // this frame. A new fade replaces the one running. A speed of 0 or less jumps at once.
    static void fade(Scene& scene, float target, float speed);
    void fade(float target, float speed);

    bool fading() const { return fading_; }
    float target() const { return target_; }

    void endOfFrame() override;

private:
    float target_ = 1;
    float speed_ = 0;
    bool fading_ = false;
};
