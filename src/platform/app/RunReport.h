#pragma once
// The JSON report of a run: where it stopped, the game's shared state and saved progress (from
// the hooks), what the screen shows, how the script went and the last lines of the log.
#include <nlohmann/json.hpp>

#include <string>

class Scene;

struct ScriptOutcome {
    bool given = false;  // the run had a script
    bool ok = false;     // it ran to its end
    int line = 0;        // the failing line
    std::string message;
};

inline constexpr std::size_t kReportLogLines = 200;

nlohmann::json buildRunReport(Scene& scene, const ScriptOutcome& script);
// Every string (and key) with a secret of the hooks in it gets the secret masked.
void maskSecrets(nlohmann::json& j);
// Written beside the target and renamed over it: a reader never sees half a report. False,
// with the reason, when it could not be written.
bool writeRunReport(const std::string& path, const nlohmann::json& report, std::string* error);
