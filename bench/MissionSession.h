#pragma once
// What the benches that play the real game share: a fresh data folder with the missions open up
// to a level, the session's script and report files, and the options of a headless, seeded run
// without ads.
#include "game/MissionScript.h"
#include "platform/app/Options.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TemporaryStore.h"
#include "state/PrefsTool.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct MissionSession {
    TemporaryFolder data;
    TemporaryFolder out;
    std::filesystem::path scriptFile = out.path() / "session.txt";
    std::filesystem::path reportFile = out.path() / "run.json";

    // Opens the missions up to `level` and writes the script; false, with the reason, if the
    // folder could not be prepared.
    bool prepare(int level, const std::string& script, std::string& why) {
        std::FILE* quiet = std::fopen("/dev/null", "w");
        const int primed = runPrefsTool({"set", "MissionUnlock", std::to_string(level)},
                                        data.path().string(), quiet, quiet);
        if (quiet) std::fclose(quiet);
        // The tool leaves its store installed (and the folder locked); the session opens its own.
        Settings::install(nullptr);
        if (primed != 0) {
            why = "the prefs tool could not open the missions";
            return false;
        }
        std::ofstream(scriptFile) << script;
        return true;
    }

    Options options() const {
        Options o;
        o.headless = true;
        o.seed = 1;
        o.seedGiven = true;
        o.noAds = true;
        o.dataDir = data.path().string();
        o.contentDir = TORMEVIK_CONTENT_DIR;
        o.artDir = TORMEVIK_ART_DIR;
        o.script = scriptFile.string();
        o.report = reportFile.string();
        return o;
    }

    // The run's report; discarded (is_discarded()) when there is none.
    nlohmann::json report() const {
        std::ifstream in(reportFile);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }
};
