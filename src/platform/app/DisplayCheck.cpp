#include "platform/app/DisplayCheck.h"

#include <cstdlib>

bool displayAvailable(const std::function<std::string(const char*)>& env) {
#if defined(__linux__)
    // A driver named by hand is the player's choice (SDL_VIDEODRIVER=offscreen included).
    if (!env("SDL_VIDEODRIVER").empty()) return true;
    return !env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty();
#else
    (void)env;
    return true;
#endif
}

bool displayAvailable() {
    return displayAvailable([](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    });
}
