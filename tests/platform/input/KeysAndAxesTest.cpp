// Keys and mouse buttons across frames, the named axes, focus loss and frame boundaries.
#include <functional>
#include <string>
#include <vector>

#include "InputTestUtil.h"

namespace {
// One control driven through the script and read back as held / pressed / released.
struct Control {
    const char* name;
    // Presses when down is true and releases otherwise; frame counts from the next step.
    std::function<void(ScriptedInput&, bool down, int frame)> drive;
    std::function<std::string()> read;
};

// The order is fixed as held, pressed, released, with '-' for off: "hd-" is the first frame of a
// press and "--u" the frame of its release.
std::string flags(bool held, bool down, bool up) {
    return {held ? 'h' : '-', down ? 'd' : '-', up ? 'u' : '-'};
}

// Keys and mouse buttons must follow the same frame rules, so each control here runs through the
// same table of cases.
const Control kControls[] = {
    {"key",
     [](ScriptedInput& s, bool down, int f) {
         down ? s.press(KeyCode::Space, f) : s.release(KeyCode::Space, f);
     },
     [] {
         return flags(Input::getKey(KeyCode::Space), Input::getKeyDown(KeyCode::Space),
                      Input::getKeyUp(KeyCode::Space));
     }},
    {"left button",
     [](ScriptedInput& s, bool down, int f) {
         down ? s.mouseDown(0, {10, 10}, f) : s.mouseUp(0, f);
     },
     [] {
         return flags(Input::getMouseButton(0), Input::getMouseButtonDown(0),
                      Input::getMouseButtonUp(0));
     }},
    {"right button",
     [](ScriptedInput& s, bool down, int f) {
         down ? s.mouseDown(1, {10, 10}, f) : s.mouseUp(1, f);
     },
     [] {
         return flags(Input::getMouseButton(1), Input::getMouseButtonDown(1),
                      Input::getMouseButtonUp(1));
     }},
};
}  // namespace

TEST_F(InputTest, PressesHoldsAndReleasesAcrossFrames) {
    struct Case {
        const char* name;
        std::vector<std::string> events;  // per frame: 'v' press, '^' release, in order
        std::vector<std::string> seen;    // per frame: held, pressed, released
    };
    // An event that would undo an edge from the same frame waits for the next one. "v^v^"
    // therefore spreads over four frames as press, release, press, release, and "^v" shows the
    // release first and the new press a frame later. The empty strings at the end leave frames for
    // such late events to appear.
    const Case cases[] = {
        {"press, hold, release", {"v", "", "^", ""}, {"hd-", "h--", "--u", "---"}},
        {"press and release in one frame", {"v^", "", ""}, {"hd-", "--u", "---"}},
        {"release and press again in one frame", {"v", "", "^v", ""}, {"hd-", "h--", "--u", "hd-"}},
        {"two taps in one frame", {"v^v^", "", "", ""}, {"hd-", "--u", "hd-", "--u"}},
        {"repeated press while held", {"v", "v", "^"}, {"hd-", "h--", "--u"}},
        {"release with nothing held", {"^", ""}, {"---", "---"}},
    };
    for (const Control& control : kControls) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << control.name << ": " << c.name);
            // Starts from a clean state, so a control still held at the end of one case can't leak
            // into the next.
            ScriptedInput& s = restart();
            // The whole script is queued before the first step, since its frame numbers count from
            // there.
            for (std::size_t f = 0; f < c.events.size(); ++f)
                for (char e : c.events[f])
                    control.drive(s, e == 'v', static_cast<int>(f));
            for (std::size_t f = 0; f < c.seen.size(); ++f) {
                world.step();
                EXPECT_EQ(control.read(), c.seen[f]) << "frame " << f;
                // The second character is the pressed flag. anyKeyDown must follow it for mouse
                // buttons as well as for keys.
                EXPECT_EQ(Input::anyKeyDown(), c.seen[f][1] == 'd') << "frame " << f;
            }
        }
    }
}

TEST_F(InputTest, FedEventsWaitForTheNextFrameStart) {
    world.step();
    // Fed straight into the state between two frames, so it must stay invisible until the next
    // step begins.
    Input::state().keyDown(KeyCode::M);
    EXPECT_FALSE(Input::getKey(KeyCode::M));
    // Frame 1 is the second step from here, so the first one still reads zero.
    script.tilt({0, -1, 0}, 1);
    world.step();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::M));
    EXPECT_EQ(Input::acceleration(), Vector3::zero());
    world.step();
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));
}

TEST_F(InputTest, KeysDriveTheirAxes) {
    struct Case {
        KeyCode key;
        const char* axis;
        const char* other;
        float raw;
    };
    const Case cases[] = {
        {KeyCode::D, "Horizontal", "Vertical", 1},
        {KeyCode::RightArrow, "Horizontal", "Vertical", 1},
        {KeyCode::A, "Horizontal", "Vertical", -1},
        {KeyCode::LeftArrow, "Horizontal", "Vertical", -1},
        {KeyCode::W, "Vertical", "Horizontal", 1},
        {KeyCode::UpArrow, "Vertical", "Horizontal", 1},
        {KeyCode::S, "Vertical", "Horizontal", -1},
        {KeyCode::DownArrow, "Vertical", "Horizontal", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        // Without the restart, D would still be down when A is pressed and the two would cancel
        // out.
        restart().press(c.key);
        world.step();
        EXPECT_EQ(Input::getAxisRaw(c.axis), c.raw);
        // The eased value moves 3 per second, so one frame of 0.02 s gives 0.06 with the sign of
        // the key, while the raw value jumps straight to 1 or -1.
        EXPECT_NEAR(Input::getAxis(c.axis), c.raw * 3 * TestWorld::kFrame, 1e-6);
        EXPECT_EQ(Input::getAxisRaw(c.other), 0);
    }
}

TEST_F(InputTest, KeyAxisEasesInSnapsOnReversalAndFallsBack) {
    struct Step {
        std::vector<std::pair<KeyCode, bool>> events;
        float raw;
        float eased;  // 3 per second, in 0.02 s frames: 0.06 a frame
    };
    // Reversing drops the 0.18 built up and starts again from zero, giving -0.06 rather than 0.12.
    // Holding both directions makes the raw value 0 but does not snap: -0.12 eases back to -0.06,
    // and then to 0.
    const Step steps[] = {
        {{{KeyCode::D, true}}, 1, 0.06f},
        {{}, 1, 0.12f},
        {{}, 1, 0.18f},
        {{{KeyCode::D, false}, {KeyCode::LeftArrow, true}}, -1, -0.06f},  // snap through zero
        {{}, -1, -0.12f},
        {{{KeyCode::D, true}}, 0, -0.06f},  // both held: falls back
        {{{KeyCode::D, false}, {KeyCode::LeftArrow, false}}, 0, 0},
        {{}, 0, 0},
    };
    for (std::size_t f = 0; f < std::size(steps); ++f) {
        for (auto [key, down] : steps[f].events)
            down ? script.press(key, static_cast<int>(f))
                 : script.release(key, static_cast<int>(f));
    }
    for (std::size_t f = 0; f < std::size(steps); ++f) {
        world.step();
        EXPECT_EQ(Input::getAxisRaw("Horizontal"), steps[f].raw) << "frame " << f;
        EXPECT_NEAR(Input::getAxis("Horizontal"), steps[f].eased, 1e-5) << "frame " << f;
    }

    // Full after a third of a second, and it does not overshoot.
    script.press(KeyCode::W);
    // 16 frames of 0.06 make 0.96. The next would reach 1.02, so the value is cut to exactly 1 and
    // stays there for the remaining steps.
    world.step(16);
    EXPECT_NEAR(Input::getAxis("Vertical"), 0.96f, 1e-5);
    world.step(5);
    EXPECT_EQ(Input::getAxis("Vertical"), 1.0f);
    script.release(KeyCode::W);
    // Letting go eases out at the same rate, from 1 to 0.94 in one frame.
    world.step();
    EXPECT_NEAR(Input::getAxis("Vertical"), 0.94f, 1e-5);
}

TEST_F(InputTest, MouseAxesReadThisFramesMovementAndWheel) {
    struct Frame {
        float mouseX, mouseY, wheel;
        Vector2 position;  // bottom-left
    };
    // The script uses window coordinates, where y grows downwards. On a screen 600 high, y 280
    // becomes 600 - 280 = 320, so going from 300 to 280 is an upward move.
    script
        .moveMouse({400, 300}, 0)  // first position: placing the pointer is no movement
        .moveMouse({430, 280}, 1)  // right 30, up 20
        .scroll(2, 2)
        .moveMouseBy({5, 10}, 3);  // grabbed pointer: moves the aim, not the position
    // Mouse axes are a tenth of the pixels moved: 30 right and 20 up read 3 and 2, and the
    // relative move of 5, 10 reads 0.5 and -1. The last frame has no events and must read 0,
    // because movement isn't carried over.
    const Frame expected[] = {
        {0, 0, 0, {400, 300}},     {3, 2, 0, {430, 320}}, {0, 0, 0.2f, {430, 320}},
        {0.5f, -1, 0, {430, 320}}, {0, 0, 0, {430, 320}},
    };
    for (std::size_t f = 0; f < std::size(expected); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        world.step();
        EXPECT_NEAR(Input::getAxis("Mouse X"), expected[f].mouseX, 1e-5);
        // Mouse movement isn't eased, so the raw and the plain reading can both be checked against
        // the table.
        EXPECT_NEAR(Input::getAxisRaw("Mouse Y"), expected[f].mouseY, 1e-5);
        EXPECT_NEAR(Input::getAxis("Mouse ScrollWheel"), expected[f].wheel, 1e-5);
        // The scroll delta keeps the scripted 2 steps, while the wheel axis shows a tenth of them.
        EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, expected[f].wheel * 10);
        EXPECT_EQ(toVector2(Input::mousePosition()), expected[f].position);
    }
}

TEST_F(InputTest, FocusLossReleasesEverythingHeld) {
    script.press(KeyCode::W)
        .mouseDown(0, {50, 50})
        .touchDown(2, {300, 300})
        .press(KeyCode::Space, 2)  // pressed in the very frame focus goes
        .loseFocus(2);
    // Plays frames 0 and 1 only, leaving the Space press and the focus loss for the next step.
    world.step(2);
    ASSERT_TRUE(Input::getKey(KeyCode::W));
    // The held left mouse button counts as a touch next to the scripted one.
    ASSERT_EQ(Input::touchCount(), 2);

    world.step();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::getKey(KeyCode::W));
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 0);
    // The phase is Canceled, not Ended, so an interrupted touch can be told from a finger being
    // lifted.
    for (const Touch& t : Input::touches())
        EXPECT_EQ(t.phase, TouchPhase::Canceled);
    // The press must be seen for one frame even though focus went in that same frame; its release
    // follows in the next step.
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Space));

    world.step();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::getKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, UnknownAxisLogsOnceByNameAndReadsZero) {
    // Three reads of Fire1, through both functions, may log one error only; Jump is a different
    // name and gets its own.
    EXPECT_EQ(Input::getAxis("Fire1"), 0);
    EXPECT_EQ(Input::getAxis("Fire1"), 0);
    EXPECT_EQ(Input::getAxisRaw("Fire1"), 0);
    EXPECT_EQ(Input::getAxis("Jump"), 0);
    // Axes that are set up must add nothing to the log, which the exact list below confirms.
    Input::getAxis("Horizontal");
    Input::getAxisRaw("Mouse ScrollWheel");
    EXPECT_EQ(Log::lines(), (std::vector<std::string>{"error: input axis 'Fire1' is not set up",
                                                      "error: input axis 'Jump' is not set up"}));
}

TEST_F(InputTest, EscapeIsTheBackKey) {
    script.press(KeyCode::Escape);
    world.step();
    EXPECT_TRUE(Input::isBackPressed());
    // The key is still down here, so back follows the press edge rather than the held state.
    world.step();
    EXPECT_FALSE(Input::isBackPressed());
    EXPECT_TRUE(Input::getKey(KeyCode::Escape));
}
