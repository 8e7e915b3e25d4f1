/*
 * Sends each message to two independent sinks, a capture buffer and stderr. Both read the
 * file-level state that the setters change, so a change applies from the next write on. The
 * console level does not filter the capture.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace {
LogLevel gConsoleLevel = LogLevel::Info;
bool gCapturing = false;
std::vector<std::string> gLines;
std::size_t gCaptureLimit = 0;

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
    if (gCapturing) {
        gLines.emplace_back(std::string(prefix(level)) + std::string(message));
        // Trimming waits until the buffer holds twice the limit, so the erase cost is spread over
        // many writes. With a limit of 100, the 200th line cuts it back to the newest 100.
        if (gCaptureLimit > 0 && gLines.size() >= 2 * gCaptureLimit)
            gLines.erase(gLines.begin(), gLines.end() - static_cast<std::ptrdiff_t>(gCaptureLimit));
    }
    if (level >= gConsoleLevel && gConsoleLevel != LogLevel::Off) {
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(message.size()),
                     message.data());
    }
}
void setConsoleLevel(LogLevel level) {
    gConsoleLevel = level;
}
void startCapture() {
    gCapturing = true;
    gLines.clear();
}
void setCaptureLimit(std::size_t lines) {
    gCaptureLimit = lines;
}
void stopCapture() {
    gCapturing = false;
}
const std::vector<std::string>& lines() {
    return gLines;
}
}  // namespace Log
