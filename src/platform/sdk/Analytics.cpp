/*
 * Keeps each logged event in two forms: a record with text values held in memory, and a JSON line
 * appended to the current file when one is set. Both logEvent overloads go through the record
 * template, which stores the event and then hands the line to writeLine. The path, the list and
 * the failure flag share one Sink in the engine context. setFile affects later events only; those
 * already recorded are not written to the new file.
 */
#include "platform/sdk/Analytics.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

struct Sink {
    std::string path;
    bool failureLogged = false;  // one line per file, not one per event
    std::vector<AnalyticsEvent> recorded;
};

Sink& sink() {
    return EngineContext::current().get<Sink>();
}

// Appends one line; the file is opened per event so a crash loses at most the event at hand.
void writeLine(const nlohmann::ordered_json& line) {
    Sink& s = sink();
    if (s.path.empty()) return;
    std::error_code ec;
    const std::filesystem::path file(s.path);
    // The error code overload does not throw; a folder that could not be made shows up as a failed
    // open below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) {
        // Text that is not UTF-8 is written with replacement characters rather than dropped.
        out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        out.flush();
    }
    // Tested after the flush, so a failed open and a failed write both end up here.
    if (!out && !s.failureLogged) {
        s.failureLogged = true;
        Log::error("analytics: cannot write to {}; keeping events in memory only", s.path);
    }
}

template <class T>
void record(const std::string& name, const std::vector<std::pair<std::string, T>>& values) {
    AnalyticsEvent event;
    event.name = name;
    event.time = Time::timeAsDouble();
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) {
        // Memory holds numbers as text while the JSON line keeps them numeric: 3 becomes "3" in
        // event.values but stays 3 in the file.
        if constexpr (std::is_same_v<T, int>) {
            event.values.emplace_back(key, std::to_string(value));
        } else {
            event.values.emplace_back(key, value);
        }
        // A repeated key overwrites the earlier value here, whereas event.values keeps both pairs.
        fields[key] = value;
    }
    nlohmann::ordered_json line;
    line["name"] = name;
    line["values"] = std::move(fields);
    // Read before the event is moved into the list below.
    line["time"] = event.time;
    sink().recorded.push_back(std::move(event));
    writeLine(line);
}

}  // namespace

namespace Analytics {
void logEvent(const std::string& name, const std::vector<std::pair<std::string, int>>& values) {
    record(name, values);
}
void logEvent(const std::string& name,
              const std::vector<std::pair<std::string, std::string>>& values) {
    record(name, values);
}
void setFile(const std::string& path) {
    Sink& s = sink();
    s.path = path;
    s.failureLogged = false;
}
const std::vector<AnalyticsEvent>& recorded() {
    return sink().recorded;
}
void clearRecorded() {
    sink().recorded.clear();
}
}  // namespace Analytics
