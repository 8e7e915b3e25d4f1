#pragma once
// The platform log: one line per message to stderr, optionally mirrored into a capture buffer
// that tests and the headless report read.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error, Off };

namespace Log {
void write(LogLevel level, std::string_view message);

template <class... A>
void info(fmt::format_string<A...> f, A&&... args) {
    write(LogLevel::Info, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void warn(fmt::format_string<A...> f, A&&... args) {
    write(LogLevel::Warning, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void error(fmt::format_string<A...> f, A&&... args) {
    write(LogLevel::Error, fmt::format(f, std::forward<A>(args)...));
}

// Lines at or above this level reach stderr (default Info; tests raise it to keep output quiet).
void setConsoleLevel(LogLevel level);
// Starts (or clears) recording every line; lines() returns them in order.
void startCapture();
void stopCapture();
// Keeps at least the last `lines` lines and drops older ones now and then, so a long run's
// capture stays small; 0 keeps everything (the default).
void setCaptureLimit(std::size_t lines);
const std::vector<std::string>& lines();
}  // namespace Log
