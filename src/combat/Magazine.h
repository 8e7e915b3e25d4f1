#pragma once
#include "platform/core/Random.h"
#include "platform/math/Vector3.h"

// The enemy guns' reload: the magazine is filled from the reserve, or takes what is left of it.
inline void refillMagazine(int& inMagazine, int& reserve, int capacity) {
    if (reserve < capacity) {
        inMagazine = reserve;
        reserve = 0;
    } else {
        reserve -= capacity;
        inMagazine = capacity;
    }
}

// The enemy guns' spread: pattern a (0..5) and side b (0, 1) are drawn once per shot, every
// offset afresh per bullet and axis, in x, y, z order.
inline Vector3 spread(int a, int b, int min, int max) {
    auto r = [min, max] { return static_cast<float>(Random::range(min, max)); };
    Vector3 d;
    switch (a) {
        case 0:
            d.z = b == 0 ? r() : -r();
            break;
        case 1:
        case 3:
            if (b == 0) {
                d.x = -r();
                d.y = -r();
                d.z = -r();
            } else {
                d.y = -r();
            }
            break;
        case 2:
            d.x = b == 0 ? r() : -r();
            break;
        default:
            break;  // 4 and 5 fly straight
    }
    return d;
}
