#pragma once
// The analytics event sink: one JSON object per line in the data folder's analytics.jsonl
// ({"name": ..., "values": {...}, "time": ...}). Tests read back what was logged.
#include <string>
#include <utility>
#include <vector>

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;  // as text, in the order given
    double time = 0;                                          // game clock
};

namespace Analytics {
void logEvent(const std::string& name, const std::vector<std::pair<std::string, int>>& values = {});
void logEvent(const std::string& name,
              const std::vector<std::pair<std::string, std::string>>& values);
// Where the lines go; empty keeps them in memory only (the default until the app sets it).
void setFile(const std::string& path);
const std::vector<AnalyticsEvent>& recorded();
void clearRecorded();
}  // namespace Analytics
