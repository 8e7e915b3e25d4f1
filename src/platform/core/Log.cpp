/*
 * Sends each message to two independent outputs, a list in memory while capturing and stderr
 * filtered by level, with settings and list kept per engine context.
 */
#include "platform/core/Log.h"

#include "platform/core/EngineContext.h"

#include <cstdio>

namespace {
struct LogState {
    LogLevel consoleLevel = LogLevel::Info;
    bool capturing = false;
    std::vector<std::string> lines;
    std::size_t captureLimit = 0;
};
LogState& st() {
    return EngineContext::current().get<LogState>();
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}
}  // namespace

namespace Log {
void write(LogLevel level, std::string_view message) {
    LogState& s = st();
    if (s.capturing) {
        s.lines.emplace_back(std::string(prefix(level)) + std::string(message));
        // With a limit of 100, the list grows to 200 lines and is then cut to the newest 100, so
        // the costly front erase is rare; 0 means no limit.
        if (s.captureLimit > 0 && s.lines.size() >= 2 * s.captureLimit)
            s.lines.erase(s.lines.begin(),
                          s.lines.end() - static_cast<std::ptrdiff_t>(s.captureLimit));
    }
    if (level >= s.consoleLevel && s.consoleLevel != LogLevel::Off) {
        // The precision bounds the read, since a string_view need not end in a null.
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(message.size()),
                     message.data());
    }
}
void setConsoleLevel(LogLevel level) {
    st().consoleLevel = level;
}
void startCapture() {
    st().capturing = true;
    st().lines.clear();
}
void setCaptureLimit(std::size_t lines) {
    st().captureLimit = lines;
}
// Captured lines stay readable until the next startCapture.
void stopCapture() {
    st().capturing = false;
}
// The live list, not a copy: later writes change it, and it dies with its context.
const std::vector<std::string>& lines() {
    return st().lines;
}
}  // namespace Log
