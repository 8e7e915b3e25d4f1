// The animator: bool parameters drive transitions between states that play clips.
#include "AnimTestKit.h"

namespace {
// A panel that is Closed (Body x = 0), opens over one second while "open" is set (x 0 -> 1),
// then idles; clearing "open" from Open or Idle plays the 0.1 s close, which raises "Closed".
std::shared_ptr<AnimatorController> panelController(float blend = 0) {
    auto closed = std::make_shared<AnimationClip>("Closed", 1.0f, WrapMode::Loop);
    closed->setCurve("Body", AnimatedProperty::PositionX, AnimationCurve::constant(0));
    auto opening = slideClip("Opening", 0, 1, 1);
    auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, WrapMode::Loop);
    idle->setCurve("Body", AnimatedProperty::PositionX, AnimationCurve::constant(1));
    auto closing = slideClip("Closing", 1, 0, 0.1f);
    // The event lies on the last instant of the clip, the same moment at which the exit time
    // leaves the state. It must still be raised on that frame.
    closing->addEvent(0.1f, "AnEvent", "Closed");

    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"open", false}};
    // The first state listed is the one the animator starts in as long as defaultState is left
    // unset.
    c->states = {{"Closed", closed}, {"Opening", opening}, {"Idle", idle}, {"Closing", closing}};
    // Exit times are in normalised time, so 1 means one full pass of the source clip. The blend
    // argument applies to Closed -> Opening alone, and the other transitions keep the default
    // duration. Opening has two ways out: clearing "open" cuts it short, and running to its end
    // leads to Idle.
    c->transitions = {
        {.from = "Closed", .to = "Opening", .conditions = {{"open", true}}, .duration = blend},
        {.from = "Opening", .to = "Closing", .conditions = {{"open", false}}},
        {.from = "Opening", .to = "Idle", .hasExitTime = true, .exitTime = 1},
        {.from = "Idle", .to = "Closing", .conditions = {{"open", false}}},
        {.from = "Closing", .to = "Closed", .hasExitTime = true, .exitTime = 1},
    };
    return c;
}

// The animator has no controller here. Each test assigns one before it steps the world, so it can
// first change defaults or the blend.
struct Panel {
    TestWorld world;
    Rig rig{world};
    // The spy sits on the same object as the animator, which is where the animator's clip events
    // are delivered.
    EventSpy& spy = rig.root.addComponent<EventSpy>();
    Animator& animator = rig.root.addComponent<Animator>();
    float x() const { return rig.body.localPosition().x; }
};
}  // namespace

TEST(Animator, ABoolTakesItsTransitionAtTheNextEvaluation) {
    Panel p;
    p.animator.controller = panelController();
    // This step enters the default state, so the later change to Opening can come from the
    // parameter alone.
    p.world.step();
    EXPECT_EQ(p.animator.currentStateName(), "Closed");
    p.animator.setBool("open", true);
    EXPECT_TRUE(p.animator.getBool("open"));
    EXPECT_EQ(p.animator.currentStateName(), "Closed");  // not before the animator runs
    p.world.step();
    EXPECT_EQ(p.animator.currentStateName(), "Opening");
    EXPECT_NEAR(p.x(), 0.02f, 1e-4f);  // the new clip plays from its start
    // With the frame before, Opening has run 25 frames, or 0.5 s of its 1 s clip.
    p.world.step(24);
    EXPECT_NEAR(p.animator.currentNormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(p.x(), 0.5f, 1e-4f);
    // Opening now totals 51 frames, 1.02 s, one frame beyond its exit time. Idle keeps x at the 1
    // where Opening ended, so the change of state causes no jump.
    p.world.step(26);  // past the exit time
    EXPECT_EQ(p.animator.currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(p.x(), 1);
}

TEST(Animator, TheClosingClipRaisesItsEventOnce) {
    Panel p;
    auto c = panelController();
    // Idle leaves for Closing whenever "open" is false, so the parameter must start true for the
    // panel to rest in Idle.
    c->parameters[0].defaultValue = true;
    c->defaultState = "Idle";
    p.animator.controller = c;
    p.world.step(3);
    p.animator.setBool("open", false);
    // Closing is entered on frame 4 at 0.02 s and reaches its event at 0.1 s on frame 8, hence
    // "Closed@8". The remaining frames would show a second raise if the event fired again.
    p.world.step(30);
    EXPECT_EQ(p.spy.got, (Names{"Closed@8"}));
    EXPECT_EQ(p.animator.currentStateName(), "Closed");
    EXPECT_FLOAT_EQ(p.x(), 0);
}

TEST(Animator, AnAnyStateTransitionEntersItsTargetOnce) {
    auto walk = slideClip("Walk", 0, 1, 1, WrapMode::Loop);
    auto hit = std::make_shared<AnimationClip>("Hit", 0.2f);
    hit->setCurve("Body", AnimatedProperty::PositionX, AnimationCurve::constant(7));
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"hit", false}};
    c->states = {{"Walk", walk}, {"Hit", hit}};
    // The two conditions exclude each other, so Hit is not left while "hit" is set. The any-state
    // entry names no source state.
    c->transitions = {{.from = "Hit", .to = "Walk", .conditions = {{"hit", false}}},
                      {.to = "Hit", .conditions = {{"hit", true}}, .anyState = true}};
    Panel p;
    p.animator.controller = c;
    p.world.step(5);
    p.animator.setBool("hit", true);
    // Hit is entered on the first of these frames and plays 6 * 0.02 = 0.12 s of its 0.2 s. The
    // condition stays true throughout, and re-entering each frame would hold the normalised time
    // at 0.1.
    p.world.step(6);
    EXPECT_EQ(p.animator.currentStateName(), "Hit");
    EXPECT_NEAR(p.animator.currentNormalizedTime(), 0.6f, 1e-4f);  // not re-entered each frame
    EXPECT_FLOAT_EQ(p.x(), 7);
    p.animator.setBool("hit", false);
    p.world.step();
    EXPECT_EQ(p.animator.currentStateName(), "Walk");
}

TEST(Animator, LoopingStateRaisesItsEventOncePerCycle) {
    auto spin = std::make_shared<AnimationClip>("Spin", 0.5f, WrapMode::Loop);
    spin->addEvent(0.25f, "AnEvent", "half");
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Spin", spin}};
    Panel p;
    p.animator.controller = c;
    // A cycle is 25 frames. The event at 0.25 s falls between frames 12 and 13 and is raised on
    // 13, then on 38 one cycle later. The next would be on 63, after this run ends.
    p.world.step(55);
    EXPECT_EQ(p.spy.got, (Names{"half@13", "half@38"}));
}

TEST(Animator, ABlendDurationMixesTheOldPoseIntoTheNew) {
    struct Case {
        int frames;  // into a 0.2 s blend from Closed (x = 0) into Opening
        float x;
        bool blending;
    };
    // Opening's own x is t (frames * 0.02), weighted by frames / 10.
    const Case cases[] = {{1, 0.1f * 0.02f, true}, {5, 0.5f * 0.1f, true}, {10, 0.2f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames");
        Panel p;
        p.animator.controller = panelController(0.2f);
        // Closed must be the current state before the flag is set, so that the first frame counted
        // below is also the first frame of the blend.
        p.world.step();
        p.animator.setBool("open", true);
        p.world.step(c.frames);
        EXPECT_NEAR(p.x(), c.x, 1e-4f);
        EXPECT_EQ(p.animator.isInTransition(), c.blending);
        // The target counts as the current state from the first frame of the blend, not from its
        // end.
        EXPECT_EQ(p.animator.currentStateName(), "Opening");
    }
}

TEST(Animator, UnknownParametersAreReportedOnceAndIgnored) {
    Panel p;
    p.animator.controller = panelController();
    p.animator.setBool("Pause", true);
    // A second write with the other value must neither log again nor create the parameter.
    p.animator.setBool("Pause", false);
    EXPECT_FALSE(p.animator.getBool("Pause"));
    p.world.step(3);
    EXPECT_EQ(p.animator.currentStateName(), "Closed");
    // The name is matched with its quotes, as the message prints it. Two writes and a read of the
    // unknown name leave one line.
    const auto& lines = Log::lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("\"Pause\"") != l.npos; }),
              1);
}

TEST(Animator, ADisabledAnimatorHoldsItsPose) {
    Panel p;
    p.animator.controller = panelController();
    p.animator.setBool("open", true);
    p.world.step(10);
    // The later checks are relative to this pose, so they hold whichever frame of the opening was
    // reached.
    const float held = p.x();
    p.animator.setEnabled(false);
    // If time ran on while disabled, these ten frames would surface as a jump of 0.2 once the
    // animator is enabled again.
    p.world.step(10);
    EXPECT_FLOAT_EQ(p.x(), held);
    p.animator.setEnabled(true);
    p.world.step();
    EXPECT_NEAR(p.x(), held + 0.02f, 1e-4f);  // picks up where it stopped
    EXPECT_EQ(p.animator.currentStateName(), "Opening");
}

TEST(Animator, ACopyStartsInTheDefaultState) {
    Panel p;
    p.animator.controller = panelController();
    p.animator.setBool("open", true);
    p.world.step(5);
    // By now the original is in Opening with "open" set. The copy takes over the controller but
    // not the running state or parameter values, and it answers with the defaults before any step
    // of its own.
    auto* copy = p.world.scene().instantiate(p.rig.root).getComponent<Animator>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->currentStateName(), "Closed");
    EXPECT_FALSE(copy->getBool("open"));
}

TEST(Animator, ControllerProblemsNameWhatDoesNotResolve) {
    auto c = panelController();
    EXPECT_TRUE(c->problems().empty());
    // The source state exists, so this transition adds two problems, an unknown target and an
    // unknown parameter. The bad default state makes the third.
    c->transitions.push_back({.from = "Closed", .to = "Gone", .conditions = {{"shut", true}}});
    c->defaultState = "Nowhere";
    const auto problems = c->problems();
    // The size is asserted because the lines below index the list. The default state is reported
    // ahead of the transitions.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("Nowhere"), std::string::npos);
    EXPECT_NE(problems[1].find("Gone"), std::string::npos);
    EXPECT_NE(problems[2].find("shut"), std::string::npos);
}
