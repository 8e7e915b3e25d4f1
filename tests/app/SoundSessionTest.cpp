// The mission's sound through the real executable on the null sound device: the report lists
// what reaches the speakers, so the music and ambience are heard in a mission, and nothing is
// once the pause screen's sound switch is off, then or after a restart.
#include "ExeSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace {

const std::string kToMission1 =
    "until object btnPlay 5\n"
    "wait 0.5\n"
    "click btnPlay\n"
    "wait 0.5\n"
    "click btnWeaponPlay\n"
    "wait 0.5\n"
    "click btnMission1\n"
    "wait 0.5\n"
    "click btnStartGame\n"
    "wait 2\n";

std::set<std::string> heardClips(const nlohmann::json& report) {
    std::set<std::string> clips;
    for (const nlohmann::json& v : report["audio"]["heard"])
        clips.insert(v["object"].get<std::string>() + ":" + v["clip"].get<std::string>());
    return clips;
}

// Index of the first log line holding text after line `from`, or -1.
int logLine(const nlohmann::json& report, const std::string& text, int from = -1) {
    const nlohmann::json& log = report["log"];
    for (int i = from + 1; i < static_cast<int>(log.size()); ++i)
        if (log[i].get<std::string>().find(text) != std::string::npos) return i;
    return -1;
}

class SoundSession : public ExeSession {
protected:
    nlohmann::json play(const std::string& script) {
        const RunResult r = session(script, "--no-ads");
        EXPECT_EQ(r.code, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
        nlohmann::json j = report();
        EXPECT_FALSE(j.is_discarded()) << r.output;
        EXPECT_EQ(j.value("script", nlohmann::json()), nlohmann::json({{"ok", true}}))
            << j.value("log", nlohmann::json());
        return j;
    }
};

}  // namespace

TEST_F(SoundSession, MusicAndAmbienceInAMissionAndSilenceOnceTheSwitchIsOff) {
    // The bot fires, which brings in the attack clip; the first music cue comes within 10 s.
    const nlohmann::json on = play(kToMission1 + "autoplay on\nwait 12\n");
    EXPECT_EQ(on["audio"]["device"], "null");
    const std::set<std::string> heard = heardClips(on);
    for (const char* voice :
         {"Ambience:ambience_sea", "Wind:ambience_wind", "DistantBattle:ambience_battle"})
        EXPECT_TRUE(heard.count(voice)) << voice << " not in " << on["audio"];
    EXPECT_FALSE(heard.count("MenuMusic:music_menu")) << "the menu's theme outlived the menu";
    EXPECT_GE(logLine(on, "music: music_"), 0) << on["log"];
    EXPECT_GE(logLine(on, "attack clip: attack_volley on Ambience"), 0) << on["log"];

    // Switched off on the pause screen (Escape opens it); the mission goes on past more cues.
    const nlohmann::json off = play(kToMission1 +
                                    "key Escape\nwait 1\nclick btnSoundOn\nwait 0.5\n"
                                    "click btnResume\nwait 60\n");
    EXPECT_EQ(off["audio"]["heard"], nlohmann::json::array()) << off["audio"];
    EXPECT_EQ(off["audio"]["volume"], 0.0);
    EXPECT_EQ(off["store"].value("MusicOn", ""), "false");
    const int switched = logLine(off, "sound off");
    ASSERT_GE(switched, 0) << off["log"];
    const int later = logLine(off, "music: ", switched);
    ASSERT_GE(later, 0) << "no music cue came after the switch: " << off["log"];
    for (int at = later; at >= 0; at = logLine(off, "music: ", at))
        EXPECT_NE(off["log"][at].get<std::string>().find("(muted)"), std::string::npos)
            << off["log"][at];

    // The next start keeps it off.
    const nlohmann::json again = play(kToMission1 + "wait 15\n");
    EXPECT_EQ(again["audio"]["heard"], nlohmann::json::array()) << again["audio"];
    EXPECT_EQ(again["audio"]["volume"], 0.0);
}
