// Session scripts: every parse error names its line, and each command drives the game through
// input the way a player would (a covered button is not clicked), waits in game time, and
// fails with a clear message when what it waits for does not come.
#include "game/AutomationHooks.h"
#include "platform/app/AppHooks.h"
#include "platform/app/Script.h"
#include "platform/app/ScriptRunner.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "platform/input/Input.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ScriptParse, EveryBadLineNamesItsFileLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;  // after "s.txt:"
    };
    // The rows cover a wrong number of words as well as values of the wrong kind or out of range.
    // NaN has a row of its own because every ordering comparison with it is false, so a bare "less
    // than 0" test would let it through. Command words are case-sensitive, as 'WAIT' shows.
    const Case cases[] = {
        {"jump 3", "1: unknown command 'jump'"},
        {"wait\n", "1: 'wait' takes SECONDS"},
        {"# ok\n\nwait soon", "3: wait needs seconds of at least 0, not 'soon'"},
        {"wait -1", "1: wait needs seconds of at least 0, not '-1'"},
        {"wait 1 2", "1: 'wait' takes SECONDS"},
        {"wait nan", "1: wait needs seconds of at least 0, not 'nan'"},
        {"click", "1: 'click' takes a button name"},
        {"key Hyper", "1: no key is named 'Hyper'"},
        {"tap 0.5", "1: 'tap' takes X Y (fractions of the screen, 0 to 1)"},
        {"tap 0.5 1.5", "1: tap needs X and Y between 0 and 1, not '0.5 1.5'"},
        {"tap a b", "1: tap needs X and Y between 0 and 1, not 'a b'"},
        {"until", "1: 'until' takes success, gameover, scene NAME or object NAME"},
        {"until victory", "1: 'until' waits for success, gameover, scene or object, not 'victory'"},
        {"until scene", "1: 'until scene' needs a name"},
        {"until success soon", "1: the timeout needs seconds of at least 0, not 'soon'"},
        {"until object Crate 5 6", "1: 'until' takes at most one timeout after what it waits for"},
        {"autoplay maybe", "1: 'autoplay' takes on or off"},
        {"screenshot", "1: 'screenshot' takes a file name"},
        {"wait 1\nkey M\n  WAIT 2", "3: unknown command 'WAIT'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptParse p = parseScript(c.text, "s.txt");
        EXPECT_EQ(p.error, std::string("s.txt:") + c.error);
        EXPECT_TRUE(p.script.commands.empty());
    }
}

TEST(ScriptParse, AGoodScriptKeepsItsLinesAndValues) {
    const ScriptParse p = parseScript(
        "# menu run\n"
        "wait 0.5   # settle\n"
        "\n"
        "click btnPlay\n"
        "key escape\n"
        "key 7\n"
        "tap 0.25 1\n"
        "until scene GamePlay1 12\n"
        "until gameover\n"
        "autoplay on\n"
        "screenshot out/shot.png",
        "s.txt");
    ASSERT_EQ(p.error, "");
    const auto& c = p.script.commands;
    // Fatal on a mismatch, because the checks below index up to c[8] and would run past the end of
    // a shorter list.
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_FLOAT_EQ(c[0].seconds, 0.5f);
    EXPECT_EQ(c[1].name, "btnPlay");
    EXPECT_EQ(c[1].line, 4);
    // Key names, unlike command words, match whatever their case, and a bare digit means the
    // number key of the top row.
    EXPECT_EQ(c[2].key, KeyCode::Escape);
    EXPECT_EQ(c[3].key, KeyCode::Alpha7);
    EXPECT_FLOAT_EQ(c[4].x, 0.25f);
    // The upper bound is inclusive: a tap at exactly 1 is accepted.
    EXPECT_FLOAT_EQ(c[4].y, 1);
    EXPECT_EQ(c[5].until, UntilWhat::Scene);
    EXPECT_EQ(c[5].name, "GamePlay1");
    EXPECT_FLOAT_EQ(c[5].seconds, 12);
    EXPECT_EQ(c[6].until, UntilWhat::GameOver);
    // An until without a number gets the default timeout, so it cannot wait for ever.
    EXPECT_FLOAT_EQ(c[6].seconds, kDefaultUntilTimeout);
    EXPECT_TRUE(c[7].on);
    EXPECT_EQ(c[8].name, "out/shot.png");
    EXPECT_TRUE(p.script.wantsScreenshot());
    // A file that cannot be read has no line to blame, so the message carries the path alone.
    EXPECT_EQ(loadScript("/nonexistent/s.txt").error, "/nonexistent/s.txt: cannot read the script");
}

// Records what the game reads of the keyboard and touches, frame by frame.
class InputProbe : public Behaviour {
public:
    // Frame numbers are kept, not just counts, so that a test can check how many frames lie
    // between press and release.
    std::vector<std::int64_t> escapeDown, escapeUp;
    std::vector<Vector2> touchesBegan;
    int touchesEnded = 0;

protected:
    void update() override {
        if (Input::getKeyDown(KeyCode::Escape)) escapeDown.push_back(Time::frameCount());
        if (Input::getKeyUp(KeyCode::Escape)) escapeUp.push_back(Time::frameCount());
        for (const Touch& t : Input::touches()) {
            if (t.phase == TouchPhase::Began) touchesBegan.push_back(t.position);
            if (t.phase == TouchPhase::Ended) ++touchesEnded;
        }
    }
};

// Ties a runner to the test world: run() parses a script and hooks it in before each frame, and
// finish() steps the world until the script stops. A test may call run() again; the new runner
// replaces the old one.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Input, screen size and app hooks belong to the process, not to the world, so each test
        // sets them afresh. The hooks matter most: one test below empties them. Taps are scaled by
        // this 1280 by 720 size.
        Input::state().reset();
        Screen::setSize(1280, 720);
        installAutomationHooks();
    }
    void TearDown() override {
        // The hook captures this fixture and uses its runner, so it is dropped before the members
        // are destroyed.
        world.engine().beforeFrame = nullptr;
        Input::state().reset();
        Global::isSuccess = Global::isGameOver = false;
    }

    void run(const std::string& text, ScriptRunner::Screenshot shot = {}) {
        ScriptParse p = parseScript(text, "t.txt");
        ASSERT_EQ(p.error, "");
        runner = std::make_unique<ScriptRunner>(std::move(p.script), Input::state(), shot);
        // The order matters: the runner feeds its presses and touches first, then beginFrame opens
        // the input frame that the game's updates read. Both take the unscaled frame time.
        world.engine().beforeFrame = [this] {
            runner->beforeFrame(world.scene(), Time::unscaledDeltaTime());
            Input::state().beginFrame(Time::unscaledDeltaTime());
        };
    }
    // Steps until the script stops; returns the frames it took.
    int finish(int limit = 1000) {
        // The limit keeps a script that never stops from hanging the test; 1000 frames of 0.02 s
        // are 20 s of game time. Reaching it is not reported here, so callers check finished() or
        // failed() themselves.
        int frames = 0;
        while (!runner->stopped() && frames < limit) {
            world.step();
            ++frames;
        }
        return frames;
    }
    // A full-screen canvas with a 200x100 button named `name` in the middle; clicks counted.
    ui::Button& button(const char* name, int* clicks, int sortingOrder = 0) {
        SceneObject& canvas = world.spawn("Canvas");
        canvas.addComponent<ui::Canvas>().sortingOrder = sortingOrder;
        SceneObject& o = world.spawn(name, &canvas.transform());
        o.addComponent<ui::RectTransform>().sizeDelta = {200, 100};
        o.addComponent<ui::Image>();
        auto& b = o.addComponent<ui::Button>();
        // The listener writes through the caller's pointer, so the counter has to live as long as
        // the button can still be clicked.
        b.addListener([clicks] { ++*clicks; });
        return b;
    }

    TestWorld world;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, WaitRunsOnTheGameClock) {
    run("wait 0.5\nwait 0");
    // 25 frames of 0.02 s pass; it ends at the start of the 26th, and a zero wait takes none.
    EXPECT_EQ(finish(), 26);
    EXPECT_TRUE(runner->finished());
}

TEST_F(ScriptRunnerTest, ClickPressesTheButtonWhereItShowsAndOnlyOnce) {
    int play = 0;
    button("btnPlay", &play);
    // The wait after the click gives the press ten more frames, enough for a repeated click to
    // show up in the count.
    run("click btnPlay\nwait 0.2");
    finish();
    EXPECT_TRUE(runner->finished()) << runner->message();
    EXPECT_EQ(play, 1);
}

TEST_F(ScriptRunnerTest, ACoveredButtonBehavesAsForAPlayer) {
    int under = 0, cover = 0;
    button("btnPlay", &under, 0);
    button("btnCover", &cover, 1);  // drawn later, over it
    // Both buttons sit in the middle of the screen, and the higher sorting order puts btnCover on
    // top. The click aims at the place of btnPlay and whatever is on top there gets it. The
    // command itself still succeeds, so only the counters tell who was pressed.
    run("wait 0.1\nclick btnPlay\nwait 0.1");
    finish();
    EXPECT_TRUE(runner->finished()) << runner->message();
    EXPECT_EQ(under, 0);
    EXPECT_EQ(cover, 1);
}

TEST_F(ScriptRunnerTest, ClickFailsWithoutAnActiveInteractableButtonOfThatName) {
    struct Case {
        const char* name;
        void (*setup)(ui::Button&);
    };
    // Each row spoils one condition of an otherwise clickable button, and all of them must end in
    // the same message. The last two put a group on the parent canvas, so the runner has to look
    // at the ancestors and not only at the button.
    const Case cases[] = {
        {"absent", [](ui::Button& b) { b.gameObject().setName("other"); }},
        {"hidden", [](ui::Button& b) { b.gameObject().setActive(false); }},
        {"not interactable", [](ui::Button& b) { b.interactable = false; }},
        {"disabled", [](ui::Button& b) { b.setEnabled(false); }},
        {"in a locked group",
         [](ui::Button& b) {
             b.gameObject()
                 .transform()
                 .parent()
                 ->gameObject()
                 .addComponent<ui::CanvasGroup>()
                 .interactable = false;
         }},
        // A dismissed panel faded to nothing but left active.
        {"faded out",
         [](ui::Button& b) {
             b.gameObject()
                 .transform()
                 .parent()
                 ->gameObject()
                 .addComponent<ui::CanvasGroup>()
                 .alpha = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        ui::Button& b = button("btnGo", &clicks);
        c.setup(b);
        run("wait 0.1\nclick btnGo\nwait 1");
        finish();
        EXPECT_TRUE(runner->failed());
        EXPECT_EQ(runner->failedLine(), 2);
        EXPECT_EQ(runner->message(), "no active, interactable button named 'btnGo'");
        EXPECT_EQ(clicks, 0);
        // Removes the whole canvas and runs a frame, so that the next row's search for btnGo
        // cannot find this row's button. It also ends the listener before its counter goes out of
        // scope.
        world.scene().destroy(b.gameObject().transform().root().gameObject());
        world.step();
    }
}

TEST_F(ScriptRunnerTest, KeyPressesAndReleasesAndTapTouchesAtTheScreenFraction) {
    auto& probe = world.spawn("Probe").addComponent<InputProbe>();
    run("key Escape\ntap 0.25 0.75");
    finish();
    EXPECT_TRUE(runner->finished());
    ASSERT_EQ(probe.escapeDown.size(), 1u);
    ASSERT_EQ(probe.escapeUp.size(), 1u);
    // A key command holds the key for exactly one frame: down in one, up in the next.
    EXPECT_EQ(probe.escapeUp[0], probe.escapeDown[0] + 1);
    ASSERT_EQ(probe.touchesBegan.size(), 1u);
    // Read back from the bottom-left, as every screen point is.
    EXPECT_FLOAT_EQ(probe.touchesBegan[0].x, 320);
    // A script's Y runs down from the top, so 0.75 leaves 0.25 of the height below it: 0.25 * 720
    // = 180. X is simply 0.25 * 1280 = 320.
    EXPECT_FLOAT_EQ(probe.touchesBegan[0].y, 180);
    EXPECT_EQ(probe.touchesEnded, 1);
}

TEST_F(ScriptRunnerTest, UntilWaitsForTheFlagSceneOrObjectAndFailsAtItsTimeout) {
    // The mission ends 0.4 s in.
    run("until success 2\nuntil object Crate 1\nuntil scene " + world.scene().name() +
        " 0\nuntil gameover 0.5");
    int frame = 0;
    // Steps by hand instead of calling finish(), because the flag and the crate have to appear
    // while the script is running.
    while (!runner->stopped() && frame < 500) {
        if (frame == 20) Global::isSuccess = true;
        if (frame == 30) world.spawn("Crate");
        world.step();
        ++frame;
    }
    EXPECT_TRUE(runner->failed());
    EXPECT_EQ(runner->failedLine(), 4);
    EXPECT_EQ(runner->message(), "until gameover: not reached within 0.5 s");
    // 20 frames to the flag, 10 more to the crate, then 25 of waiting in vain.
    EXPECT_NEAR(frame, 20 + 10 + 25, 2);
}

TEST_F(ScriptRunnerTest, UntilFailsOnTimeoutWhenNothingComes) {
    const std::string cases[] = {"until success 0.3", "until object Ghost 0.3",
                                 "until scene Elsewhere 0.3"};
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        run("wait 0\n" + c);
        const int frames = finish();
        EXPECT_TRUE(runner->failed());
        EXPECT_EQ(runner->failedLine(), 2);
        EXPECT_NE(runner->message().find("not reached within 0.3 s"), std::string::npos)
            << runner->message();
        EXPECT_EQ(frames, 16);  // 15 frames of waiting; it gives up at the start of the next
    }
}

TEST_F(ScriptRunnerTest, AutoplayComesFromTheHooksAndScreenshotNeedsADrawingContext) {
    run("autoplay on\nwait 0.1\nautoplay off\nscreenshot a.png");
    finish();
    EXPECT_TRUE(runner->failed());
    EXPECT_EQ(runner->failedLine(), 4);
    EXPECT_NE(runner->message().find("screenshot needs a drawing context"), std::string::npos);

    std::string asked;
    // The callback answers before it returns, and the runner has to accept that as well as a later
    // answer.
    run("screenshot b.png\nwait 0.1", [&](const std::string& file, std::function<void(bool)> done) {
        asked = file;
        done(true);
    });
    finish();
    EXPECT_TRUE(runner->finished());
    EXPECT_EQ(asked, "b.png");

    run("screenshot c.png",
        [](const std::string&, std::function<void(bool)> done) { done(false); });
    finish();
    EXPECT_EQ(runner->message(), "could not write the screenshot c.png");

    // With empty hooks there is nothing to switch on, so even a well-formed autoplay command
    // fails.
    setAppHooks({});
    run("autoplay on");
    finish();
    EXPECT_EQ(runner->message(), "this build has no autoplay bot");
}

}  // namespace
