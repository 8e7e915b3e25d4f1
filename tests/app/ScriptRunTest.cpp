// Session scripts through the real executable: exit codes, the report's fields (and never the
// settings password), the time limit, the demo bot and screenshots, on a fixture yard whose
// menu puts a rack of rifles away.
#include "ExeSession.h"
#include "platform/render/Image.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Has to stay above kFixture, which is built from it: globals in one source file are initialised
// from top to bottom.
const fs::path kSource = fs::path(TORMEVIK_SOURCE_DIR) / "tests" / "app";
const std::string kFixture = (kSource / "fixtures" / "session").string();

// Hides the base class's session with one that adds the fixture content, so tests that need other
// arguments call run directly.
class ScriptRun : public ExeSession {
protected:
    // Runs a script on the yard headless, with a report.
    RunResult session(const std::string& script, const std::string& extra = "") {
        // The base class name is required; without it the function would call itself forever.
        return ExeSession::session(script, "--content '" + kFixture + "' " + extra);
    }
    // Reads the password from the build settings, so the test follows a change there. The parse
    // arguments mean no callback, no exceptions on bad input, and comments in the file are
    // allowed.
    static std::string buildPassword() {
        const std::string text =
            readWholeFile(kSource / ".." / ".." / "config" / "build-settings.json");
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
        return j["prefs"]["password"].get<std::string>();
    }
};

TEST_F(ScriptRun, AScriptRunToItsEndExitsZeroAndTheReportShowsTheGame) {
    // These two runs fill the store that the session then opens; the values come back in the
    // report's store section.
    ASSERT_EQ(run("prefs set totalCoins 250").code, 0);
    ASSERT_EQ(run("prefs set ImageNumber 4 --plain").code, 0);
    const RunResult r = session(
        "# put the rifles away; the covered button does nothing\n"
        "until object btnPlay 1\n"
        "click btnCovered\n"
        "click btnPlay\n"
        "wait 0.2\n");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << reportText();
    EXPECT_EQ(j["scene"], "Yard");
    // 18 frames of 1/60 s make the 0.3 s checked next; the wait of 0.2 s accounts for 12 of them.
    EXPECT_EQ(j["frames"], 18);
    EXPECT_NEAR(j["time"].get<double>(), 0.3, 1e-4);
    // Compares the whole object, so a successful run must not carry a line or message field.
    EXPECT_EQ(j["script"], nlohmann::json({{"ok", true}}));
    // The rack's rifles are gone; the pistol under the covered button stays.
    EXPECT_FALSE(j["objects"].contains("Rifle")) << j["objects"];
    EXPECT_EQ(j["objects"]["Pistol"], 1);
    EXPECT_EQ(j["objects"]["MainCamera"], 1);
    EXPECT_EQ(j["ui"]["Status"], "ready");
    EXPECT_EQ(j["global"]["targetKill"], 19);
    EXPECT_EQ(j["global"]["isGameStarted"], true);
    EXPECT_EQ(j["global"]["shareSubj"], "Tormevik");
    EXPECT_FALSE(j["global"].contains("PASSWORD"));
    // Store values appear as text, not numbers, and plain entries sit one level down under
    // "plain".
    EXPECT_EQ(j["store"]["totalCoins"], "250");
    EXPECT_EQ(j["store"]["plain"]["ImageNumber"], "4");
    ASSERT_TRUE(j["log"].is_array());
    EXPECT_NE(j["log"].dump().find("scene Yard"), std::string::npos);
    // Nowhere in the whole report, under no key.
    EXPECT_EQ(reportText().find(buildPassword()), std::string::npos);
    // No partly written report may be left beside the finished one.
    EXPECT_FALSE(fs::exists(reportFile.string() + ".part"));
}

TEST_F(ScriptRun, AFailingScriptStillWritesTheReportAndExitsOne) {
    struct Case {
        const char* script;
        const char* extra;
        int line;
        const char* message;  // part of it
        int frames;
    };
    const Case cases[] = {
        {"wait 0.1\nclick btnNope\nwait 1\n", "", 2,
         "no active, interactable button named 'btnNope'", 7},
        {"until object Ghost 0.25\n", "", 1, "until object Ghost: not reached within 0.25 s", 16},
        {"wait 0.5\nwait 100\n", "--max-seconds 1", 2,
         "the run reached --max-seconds 1 before the script ended", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Without this, a case that wrote no report could pass on the one left by the case before.
        fs::remove(reportFile);
        const RunResult r = session(c.script, c.extra);
        EXPECT_EQ(r.code, 1) << r.output;
        const nlohmann::json j = report();
        ASSERT_FALSE(j.is_discarded()) << r.output;
        EXPECT_EQ(j["script"]["ok"], false);
        EXPECT_EQ(j["script"]["line"], c.line);
        EXPECT_NE(j["script"]["message"].get<std::string>().find(c.message), std::string::npos)
            << j["script"];
        EXPECT_EQ(j["frames"], c.frames);
        EXPECT_EQ(j["objects"]["Rifle"], 1);  // the rack shows its first rifle
    }
}

TEST_F(ScriptRun, ABadLineStopsTheRunBeforeItStarts) {
    const RunResult r = session("wait 1\njump 3\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(scriptFile.string() + ":2: unknown command 'jump'"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("scene Yard"), std::string::npos) << "no scene was loaded";
    EXPECT_FALSE(fs::exists(reportFile));
    // Calls run because the script file must be absent here; session takes the text of a script to
    // run.
    const RunResult missing =
        run("--headless --script '" + (out.path() / "none.txt").string() + "'");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.output.find("cannot read the script"), std::string::npos);
}

TEST_F(ScriptRun, MaxSecondsEndsARunWithoutAScriptAndTheDemoBotPressesThroughTheMenu) {
    // Goes through run, since session would supply a script and the time limit is meant to end
    // this run with success by itself.
    const RunResult plain = run("--headless --content '" + kFixture + "' --max-seconds 0.5 " +
                                "--report '" + reportFile.string() + "'");
    ASSERT_EQ(plain.code, 0) << plain.output;
    EXPECT_EQ(report()["frames"], 30);  // half a second of 1/60 s frames
    EXPECT_EQ(report()["objects"]["Rifle"], 1);

    // The bot finds btnPlay on the screen and presses it like a player.
    const RunResult demo = run("--headless --content '" + kFixture + "' --autoplay " +
                               "--max-seconds 1.5 --report '" + reportFile.string() + "'");
    ASSERT_EQ(demo.code, 0) << demo.output;
    // The run above, without the bot, still counted one Rifle, so the rack can only have been put
    // away by the bot's press.
    EXPECT_FALSE(report()["objects"].contains("Rifle")) << report()["objects"];
    EXPECT_NE(demo.output.find("autoplay: btnPlay"), std::string::npos) << demo.output;
}

TEST_F(ScriptRun, AScreenshotLineWritesThePictureFromTheHiddenWindow) {
    const fs::path shot = out.path() / "shots" / "yard.png";
    fs::create_directories(shot.parent_path());
    const RunResult r = session("wait 0.1\nscreenshot " + shot.string() + "\n", "--window 320x180");
    ASSERT_EQ(r.code, 0) << r.output;
    // Loading the file shows that it is a readable PNG, and its size must be that of the requested
    // window.
    const Image image = Image::loadPng(shot.string());
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 180);
    EXPECT_EQ(report()["script"]["ok"], true);
}

}  // namespace
