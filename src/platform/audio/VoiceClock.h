#pragma once
// Time of a voice that is not mixed by hardware: the null device's voices and the real
// device's voices that found no free channel.
#include <cmath>

struct VoiceClock {
    double length = 0;
    double time = 0;
    bool finished = false;

    // Summed 0.02 s frames land a hair short of a clip's exact length.
    static constexpr double kSlack = 1e-6;

    void advance(double seconds, float pitch, bool loop) {
        if (finished) return;
        time += seconds * pitch;
        if (time + kSlack < length) return;
        if (loop && length > 0) {
            time = std::fmod(time, length);
            if (time + kSlack >= length) time = 0;
        } else {
            time = length;
            finished = true;
        }
    }
};
