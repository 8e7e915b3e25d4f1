#pragma once
// Whether a window can be shown at all. Without a display SDL quietly falls back to its
// offscreen driver and the game would run in a window nobody sees, so the app asks first.
#include <functional>
#include <string>

// env reads one environment variable (empty when unset).
bool displayAvailable(const std::function<std::string(const char*)>& env);
bool displayAvailable();
