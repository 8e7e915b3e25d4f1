#pragma once
// What the walkers' routes share: the waypoint they head for and the wait at each one.
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <vector>

namespace route {

// Null when the index is off the list or the waypoint is gone.
inline Transform* waypoint(const std::vector<Ref<Transform>>& points, int index) {
    if (index < 0 || index >= static_cast<int>(points.size())) return nullptr;
    return points[static_cast<std::size_t>(index)].get();
}

// Counts the wait down by this frame; true once it is over.
inline bool waitOver(float& timeToWait) {
    timeToWait -= Time::deltaTime();
    return timeToWait <= 0;
}

}  // namespace route
