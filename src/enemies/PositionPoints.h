#pragma once
// One patrol route: the waypoints a soldier or a spawned walker is sent along.
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <vector>

struct PositionPoints {
    std::vector<Ref<Transform>> points;

    template <class V>
    void describe(V& v) {
        v("points", points);
    }
};
