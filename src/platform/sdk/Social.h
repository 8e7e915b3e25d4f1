#pragma once
// The social network's SDK as the game uses it: start it, log an app event with one text
// parameter. On a desktop the events go to the log; nothing here ever fails the caller.
#include <string>
#include <vector>

namespace Social {
void init();
bool isInitialized();
void logAppEvent(const std::string& name, const std::string& paramName,
                 const std::string& paramValue);

struct LoggedEvent {
    std::string name, paramName, paramValue;
};
const std::vector<LoggedEvent>& logged();
void reset();
}  // namespace Social
