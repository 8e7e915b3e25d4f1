// Touches from fingers and from the mouse: phases, deltas, ids and bottom-left positions.
#include <vector>

#include "InputTestUtil.h"

namespace {
// One row per frame; the index of the row is the frame number.
struct TouchFrame {
    TouchPhase phase;
    Vector2 position;  // bottom-left
    Vector2 delta;
};

struct IdPhase {
    int id;
    TouchPhase phase;
    bool operator==(const IdPhase&) const = default;
};
// Lets a failed comparison print pairs such as 3:Began rather than raw bytes.
std::ostream& operator<<(std::ostream& os, const IdPhase& p) {
    return os << p.id << ":" << p.phase;
}

// Flattens the current touches in list order, so a single comparison covers count, order, ids and
// phases.
std::vector<IdPhase> idsAndPhases() {
    std::vector<IdPhase> out;
    for (const Touch& t : Input::touches())
        out.push_back({t.fingerId, t.phase});
    return out;
}
}  // namespace

TEST_F(InputTest, MouseDragIsATouchThatBeginsMovesAndEnds) {
    // Window y 500 is 100 up from the bottom of a 600-pixel screen; each step goes up 20.
    script.drag({100, 500}, {160, 440}, 3);
    // The drag covers 60 pixels on both axes in 3 steps, hence 20 per frame. The press takes frame
    // 0, the moves take frames 1 to 3, and the release comes in frame 4 at the last position with
    // no delta.
    const TouchFrame expected[] = {
        {TouchPhase::Began, {100, 100}, {0, 0}},   {TouchPhase::Moved, {120, 120}, {20, 20}},
        {TouchPhase::Moved, {140, 140}, {20, 20}}, {TouchPhase::Moved, {160, 160}, {20, 20}},
        {TouchPhase::Ended, {160, 160}, {0, 0}},
    };
    for (std::size_t f = 0; f < std::size(expected); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        world.step();
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch t = Input::getTouch(0);
        EXPECT_EQ(t.fingerId, InputState::kMouseFingerId);
        EXPECT_EQ(t.phase, expected[f].phase);
        EXPECT_EQ(t.position, expected[f].position);
        EXPECT_EQ(t.deltaPosition, expected[f].delta);
        EXPECT_EQ(toVector2(Input::mousePosition()), expected[f].position);
        if (t.phase == TouchPhase::Moved) {
            EXPECT_NEAR(t.deltaTime, TestWorld::kFrame, 1e-6);
        }
        // The button is held in frames 0 to 3 and reports its up edge in frame 4, the same frame
        // in which the touch reads Ended.
        EXPECT_EQ(Input::getMouseButton(0), f < 4);
        EXPECT_EQ(Input::getMouseButtonUp(0), f == 4);
    }
    // An ended touch stays listed for one frame and is gone in the next.
    world.step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersKeepTheirIdsAndPhasesIndependently) {
    script.touchDown(3, {100, 100}, 0)
        .touchDown(7, {300, 300}, 1)
        .touchMove(7, {310, 300}, 2)
        .touchUp(3, {100, 100}, 3)
        .touchUp(7, {310, 300}, 4);
    using P = TouchPhase;
    // Row f is what must be seen in frame f, the last argument of the script calls above. A finger
    // without an event in a frame reads Stationary, and an ended one leaves the list without
    // disturbing the other.
    const std::vector<std::vector<IdPhase>> expected = {
        {{3, P::Began}},
        {{3, P::Stationary}, {7, P::Began}},
        {{3, P::Stationary}, {7, P::Moved}},
        {{3, P::Ended}, {7, P::Stationary}},
        {{7, P::Ended}},
        {},
    };
    for (std::size_t f = 0; f < expected.size(); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        world.step();
        EXPECT_EQ(idsAndPhases(), expected[f]);
        if (f == 2) {
            // Index 1 is finger 7, which went from x 300 to 310.
            EXPECT_EQ(Input::getTouch(1).deltaPosition, Vector2(10, 0));
        }
    }
}

// Code that polls once per frame would miss a tap if both events collapsed into one phase, so the
// end is held back until the next frame.
TEST_F(InputTest, TouchBegunAndEndedInOneFrameIsSeenInBoth) {
    struct Case {
        const char* name;
        void (*script)(ScriptedInput&);
        int id;
    };
    const Case cases[] = {
        {"finger",
         [](ScriptedInput& s) {
             s.touchDown(0, {50, 50}).touchUp(0, {50, 50});
         },
         0},
        {"click",
         [](ScriptedInput& s) {
             s.click({50, 50});
         },
         InputState::kMouseFingerId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run in one test body, so restart() supplies the script for a new run and no
        // earlier touch can carry over.
        c.script(restart());
        world.step();
        EXPECT_EQ(idsAndPhases(), (std::vector<IdPhase>{{c.id, TouchPhase::Began}}));
        world.step();
        EXPECT_EQ(idsAndPhases(), (std::vector<IdPhase>{{c.id, TouchPhase::Ended}}));
        world.step();
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(InputTest, QuickTapsInOnePlaceCountUp) {
    // Down and up in one frame each; frame 3 is 0.04 s after the first tap ended.
    auto tap = [&](Vector2 at, int frame) { script.touchDown(0, at, frame).touchUp(0, at, frame); };
    tap({200, 200}, 0);
    tap({200, 200}, 3);
    tap({200, 200}, 6);
    // The same short gap as before, but 400 pixels away, so the count starts again at 1.
    tap({600, 200}, 9);   // elsewhere
    // The tap from frame 9 ended in frame 10, so 30 frames or 0.6 s have passed; the place matches
    // but the count still restarts.
    tap({600, 200}, 40);  // too late
    std::vector<int> counts;
    for (int f = 0; f < 41; ++f) {
        world.step();
        // A tap is listed in two frames, Began and Ended. Sampling Began alone records it once.
        if (Input::touchCount() == 1 && Input::getTouch(0).phase == TouchPhase::Began)
            counts.push_back(Input::getTouch(0).tapCount);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1, 1}));
}

TEST_F(InputTest, MouseTouchCanBeSwitchedOff) {
    script.drag({100, 100}, {200, 100}, 4);
    // Two of the drag's frames have run, so the mouse touch is still alive when emulation goes
    // off.
    world.step(2);
    ASSERT_EQ(Input::touchCount(), 1);
    Input::setMouseTouchEmulation(false);
    world.step();
    // The touch is reported as Canceled for one frame rather than vanishing, so code tracking it
    // learns that it is over.
    EXPECT_EQ(idsAndPhases(),
              (std::vector<IdPhase>{{InputState::kMouseFingerId, TouchPhase::Canceled}}));
    world.step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::getMouseButton(0));  // the button itself still reads

    // A fresh press while emulation is off must not start a touch. The click lands in frame 3 of
    // the five watched below.
    script.click({10, 10}, 3);
    for (int f = 0; f < 5; ++f) {
        world.step();
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(InputTest, GetTouchOutOfRangeLogsAndReadsDefault) {
    // No touch exists, so even index 0 is out of range. The caller gets a default Touch and one
    // logged error instead of a crash.
    const Touch t = Input::getTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.position, Vector2::zero());
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].find("error: touch index 0"), std::string::npos);
}
