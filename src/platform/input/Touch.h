#pragma once
// One finger on the screen as the game reads it, once per frame.
#include "platform/math/Vector2.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    // Pixels from the bottom-left corner, like every screen point.
    Vector2 position;
    // Movement since the previous frame; zero in the frame the touch began.
    Vector2 deltaPosition;
    // Seconds since the touch last changed (began or moved).
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
    // 2 for the second of two quick taps in one place, and so on.
    int tapCount = 1;
};
