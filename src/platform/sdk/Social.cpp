/*
 * Keeps a start-up flag and a list of app events in the engine context, and logs each event it
 * accepts. init has to come before logAppEvent, because earlier events are dropped rather than
 * queued.
 */
#include "platform/sdk/Social.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"

namespace {
struct SocialState {
    bool initialized = false;
    std::vector<Social::LoggedEvent> logged;
};
SocialState& st() {
    return EngineContext::current().get<SocialState>();
}
}  // namespace

void Social::init() {
    st().initialized = true;
}
bool Social::isInitialized() {
    return st().initialized;
}

void Social::logAppEvent(const std::string& name, const std::string& paramName,
                         const std::string& paramValue) {
    // Like the real SDK, an event logged before start-up is dropped, never an error.
    if (!st().initialized) return;
    st().logged.push_back({name, paramName, paramValue});
    Log::info("social event {} ({} = {})", name, paramName, paramValue);
}

const std::vector<Social::LoggedEvent>& Social::logged() {
    return st().logged;
}
void Social::reset() {
    // The flag goes too, so init must run again before events are kept.
    st().initialized = false;
    st().logged.clear();
}
