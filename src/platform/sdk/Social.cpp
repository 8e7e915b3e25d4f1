#include "platform/sdk/Social.h"

#include "platform/core/Log.h"

namespace {
bool g_initialized = false;
std::vector<Social::LoggedEvent> g_logged;
}  // namespace

void Social::init() { g_initialized = true; }
bool Social::isInitialized() { return g_initialized; }

void Social::logAppEvent(const std::string& name, const std::string& paramName,
                         const std::string& paramValue) {
    // Like the real SDK, an event logged before start-up is dropped, never an error.
    if (!g_initialized) return;
    g_logged.push_back({name, paramName, paramValue});
    Log::info("social event {} ({} = {})", name, paramName, paramValue);
}

const std::vector<Social::LoggedEvent>& Social::logged() { return g_logged; }
void Social::reset() {
    g_initialized = false;
    g_logged.clear();
}
