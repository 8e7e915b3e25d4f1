// A full-screen ad sits between the player and the game: while it covers the screen no input
// source reaches the game, whatever feeds it, and once it closes every source does again. Its
// own close button still answers a press.
#include "game/Autoplay.h"
#include "platform/app/Script.h"
#include "platform/app/ScriptRunner.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "platform/input/Input.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/Ads.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Counts every frame in which the game hears anything: a key, a mouse button, a touch, a pad
// button, the back key, or the aim moving.
class InputProbe : public Behaviour {
public:
    int heard = 0;

protected:
    void update() override {
        bool any = Input::anyKeyDown() || Input::getMouseButtonDown(0) || Input::isBackPressed() ||
                   Input::getGamepadButtonDown(GamepadButton::Start) ||
                   Input::getGamepadAxis(GamepadAxis::RightTrigger) > 0 ||
                   Input::getAxis("Mouse X") != 0;
        for (const Touch& t : Input::touches())
            any = any || t.phase == TouchPhase::Began;
        if (any) ++heard;
    }
};

// The world of one case: a menu button in the middle of the screen (the bot's "btnPlay"), the
// probe, and an interstitial ad that can be put up. The source under test feeds the input
// state each frame before the input frame starts, as the app's frame does.
struct AdScreenWorld {
    TestWorld world;
    InputProbe* probe = nullptr;
    int clicks = 0;
    std::unique_ptr<InterstitialAd> ad;
    std::function<void(float)> source;

    AdScreenWorld() {
        Screen::setSize(1280, 720);
        SceneObject& canvas = world.spawn("Canvas");
        canvas.addComponent<ui::Canvas>();
        SceneObject& o = world.spawn("btnPlay", &canvas.transform());
        o.addComponent<ui::RectTransform>().sizeDelta = {200, 100};
        o.addComponent<ui::Image>();
        o.addComponent<ui::Button>().addListener([this] { ++clicks; });
        probe = &world.spawn("Probe").addComponent<InputProbe>();
        world.engine().beforeFrame = [this] {
            if (source) source(Time::unscaledDeltaTime());
            Input::state().beginFrame(Time::unscaledDeltaTime());
        };
        MobileAds::setLoadDelay(0);
        world.step();  // the button is laid out
    }
    ~AdScreenWorld() { world.engine().beforeFrame = nullptr; }

    void showAd(float closeButtonDelay) {
        MobileAds::setCloseButtonDelay(closeButtonDelay);
        MobileAds::setAutoCloseTime(1000);
        ad = std::make_unique<InterstitialAd>("unit");
        ad->loadAd({});
        world.step();  // the frame completes the load
        ASSERT_TRUE(ad->isLoaded());
        ad->show();
        ASSERT_TRUE(MobileAds::fullScreenAdShowing());
    }
    int reached() const { return probe->heard + clicks; }
};

// A press in one frame, its release in the next, again every few frames.
std::function<void(float)> pressEvery(std::function<void(bool down)> press) {
    auto frame = std::make_shared<int>(0);
    return [press = std::move(press), frame](float) {
        const int f = (*frame)++ % 6;
        if (f == 0) press(true);
        if (f == 1) press(false);
    };
}

// A script that repeats its one command (a runner is made again once it has finished).
std::function<void(float)> scriptLoop(AdScreenWorld& w, std::string command) {
    auto runner = std::make_shared<std::unique_ptr<ScriptRunner>>();
    return [&w, command = std::move(command), runner](float dt) {
        if (!*runner || (*runner)->stopped()) {
            ScriptParse p = parseScript(command + "\nwait 0.05", "ad.txt");
            *runner = std::make_unique<ScriptRunner>(std::move(p.script), Input::state(),
                                                     ScriptRunner::Screenshot{});
        }
        (*runner)->beforeFrame(w.world.scene(), dt);
    };
}

TEST(InputUnderAd, NoSourceReachesTheGameWhileAnAdCoversTheScreen) {
    const Vector2 centre{640, 360};  // the button's middle, window pixels from the top-left
    struct Case {
        const char* source;
        std::function<std::function<void(float)>(AdScreenWorld&)> make;
    };
    const Case cases[] = {
        {"mouse",
         [&](AdScreenWorld&) {
             return pressEvery([&](bool down) {
                 Input::state().mouseMove(centre.x, centre.y);
                 Input::state().mouseButton(0, down);
             });
         }},
        {"touch",
         [&](AdScreenWorld&) {
             return pressEvery([&](bool down) {
                 if (down)
                     Input::state().touchDown(3, centre.x, centre.y);
                 else
                     Input::state().touchUp(3, centre.x, centre.y);
             });
         }},
        {"key",
         [](AdScreenWorld&) {
             return pressEvery([](bool down) {
                 if (down)
                     Input::state().keyDown(KeyCode::Escape);
                 else
                     Input::state().keyUp(KeyCode::Escape);
             });
         }},
        {"pad",
         [](AdScreenWorld&) {
             return pressEvery([](bool down) {
                 Input::state().gamepadButton(0, GamepadButton::Start, down);
                 Input::state().gamepadAxis(0, GamepadAxis::RightTrigger, down ? 1.0f : 0.0f);
             });
         }},
        {"scripted click", [](AdScreenWorld& w) { return scriptLoop(w, "click btnPlay"); }},
        {"scripted tap", [](AdScreenWorld& w) { return scriptLoop(w, "tap 0.5 0.5"); }},
        {"bot",
         [](AdScreenWorld&) {
             auto bot = std::make_shared<AutoplayBot>(true);
             return [bot](float dt) { bot->feed(Input::state(), dt); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        AdScreenWorld w;
        Global::ismainMenu = true;  // the bot presses menus rather than looking for a gun
        w.showAd(1000);             // no close button: the ad stays up for the whole look
        if (HasFatalFailure()) return;
        const float gameTime = Time::time();
        w.source = c.make(w);
        w.world.run(2);
        EXPECT_EQ(w.reached(), 0) << "heard under the ad";
        EXPECT_TRUE(MobileAds::fullScreenAdShowing());
        EXPECT_EQ(Time::time(), gameTime) << "the game's clock stands still under the ad";

        MobileAds::closeFullScreenAd();
        w.source = c.make(w);
        w.world.run(2);
        EXPECT_GT(w.reached(), 0) << "not heard once the ad had closed";
        EXPECT_GT(Time::time(), gameTime);
        Global::ismainMenu = false;
    }
}

// The ad's own close button answers the window's pointer, a finger and a script's tap; the
// press that closes the ad is the ad's, so the game hears nothing of it.
TEST(InputUnderAd, TheCloseButtonAnswersEveryPointer) {
    struct Case {
        const char* source;
        std::function<std::function<void(float)>(AdScreenWorld&, Vector2)> make;
    };
    const Case cases[] = {
        {"mouse",
         [](AdScreenWorld&, Vector2 at) {
             return pressEvery([at](bool down) {
                 Input::state().mouseMove(at.x, at.y);
                 Input::state().mouseButton(0, down);
             });
         }},
        {"touch",
         [](AdScreenWorld&, Vector2 at) {
             return pressEvery([at](bool down) {
                 if (down)
                     Input::state().touchDown(3, at.x, at.y);
                 else
                     Input::state().touchUp(3, at.x, at.y);
             });
         }},
        {"scripted tap",
         [](AdScreenWorld& w, Vector2 at) {
             return scriptLoop(
                 w, "tap " + std::to_string(at.x / 1280) + " " + std::to_string(at.y / 720));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        AdScreenWorld w;
        w.showAd(0);
        if (HasFatalFailure()) return;
        const Rect close = AdOverlay::closeButtonRect();
        w.source = c.make(w, {close.x + close.width / 2, close.y + close.height / 2});
        for (int i = 0; i < 10 && MobileAds::fullScreenAdShowing(); ++i)
            w.world.step();
        EXPECT_FALSE(MobileAds::fullScreenAdShowing());
        w.source = nullptr;
        w.world.step(3);
        EXPECT_EQ(w.reached(), 0) << "the press on the close button reached the game";
    }
}

}  // namespace
