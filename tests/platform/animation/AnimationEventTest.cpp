// Events call the named method on the animated object's components as playing time passes them.
#include "AnimTestKit.h"

namespace {
// Half a second of clip with events at its start, at 0.2 s and at its end.
std::shared_ptr<AnimationClip> markedClip(WrapMode mode) {
    // Frames here are 0.02 s long, so from the start of the clip the events fall on frames 1, 10
    // and 25.
    auto c = slideClip("Marked", 0, 1, 0.5f, mode);
    c->addEvent(0, "AnEvent", "start");
    c->addEvent(0.2f, "AnEvent", "mid");
    c->addEvent(0.5f, "AnEvent", "end");
    return c;
}
// Stops the clip player from inside an event, as a screen controller closing a panel does.
struct Stopper : Behaviour {
    void AnEvent(const std::string&) { getComponent<Animation>()->stop(); }
};
}  // namespace
// Events name their method as text, so the method has to be registered for the name to find it.
REGISTER_MESSAGE(Stopper, AnEvent)

TEST(AnimationEvents, FireOnceEachTimePlayingTimePassesThem) {
    struct Case {
        const char* what;
        WrapMode mode;
        float startAt;  // jump the state here before the first frame
        int frames;
        Names expected;
    };
    // The loop row runs 1.1 s, which is two full cycles and 0.1 s, short of a third "mid" at frame
    // 60. Ping-pong turns at frame 25 and meets 0.2 s again after 15 frames, at 40. Starting at
    // 0.3 s leaves 0.2 s to the end, which is frame 10.
    const Case cases[] = {
        {"once: start, middle and end", WrapMode::Once, 0, 40, {"start@1", "mid@10", "end@25"}},
        {"clamped: the end passes once",
         WrapMode::ClampForever,
         0,
         60,
         {"start@1", "mid@10", "end@25"}},
        // Each cycle passes its start and middle; the end and the next start are one moment.
        {"loop: once per cycle",
         WrapMode::Loop,
         0,
         55,
         {"start@1", "mid@10", "end@25", "start@25", "mid@35", "end@50", "start@50"}},
        {"ping-pong: there and back",
         WrapMode::PingPong,
         0,
         40,
         {"start@1", "mid@10", "end@25", "mid@40"}},
        {"a play that starts past an event skips it", WrapMode::Once, 0.3f, 40, {"end@10"}},
        {"a play that starts on an event fires it", WrapMode::Once, 0.2f, 40, {"mid@1", "end@15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row starts the frame count again, and the expected names contain
        // frame numbers.
        TestWorld world;
        Rig rig(world);
        auto& spy = rig.root.addComponent<EventSpy>();
        auto& anim = rig.root.addComponent<Animation>();
        anim.addClip(markedClip(c.mode));
        anim.play("Marked");
        if (c.startAt > 0) anim.state("Marked")->setTime(c.startAt);
        world.step(c.frames);
        EXPECT_EQ(spy.got, c.expected);
    }
}

TEST(AnimationEvents, PassTheirArgumentAndReportAMissingReceiverOnce) {
    TestWorld world;
    Rig rig(world);
    auto& spy = rig.root.addComponent<EventSpy>();
    auto& anim = rig.root.addComponent<Animation>();
    // The clip lasts 10 frames, so the 20 frames below play it twice and "Count" arrives twice.
    auto clip = slideClip("Reload", 0, 1, 0.2f, WrapMode::Loop);
    AnimationEvent count;
    count.time = 0.1f;
    count.functionName = "Count";
    count.intParameter = 7;
    clip->addEvent(count);
    // This event also comes round twice, but the missing method is to be logged once and not once
    // per cycle.
    clip->addEvent(0.15f, "NobodyListens");
    anim.addClip(clip);
    anim.play("Reload");
    world.step(20);
    EXPECT_EQ(spy.got, (Names{"count 7", "count 7"}));
    const auto& lines = Log::lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("NobodyListens") != l.npos; }),
              1);
}

TEST(AnimationEvents, AReceiverThatStopsTheClipEndsItsPass) {
    TestWorld world;
    Rig rig(world);
    auto& spy = rig.root.addComponent<EventSpy>();
    // Added after the spy, which still records the event whose delivery stops the clip.
    rig.root.addComponent<Stopper>();
    auto& anim = rig.root.addComponent<Animation>();
    auto clip = slideClip("Close", 0, 1, 0.1f);
    clip->addEvent(0.05f, "AnEvent", "first");
    // Due at the same moment as "first", in the same pass. Stopping the clip must drop it too, not
    // just events of later frames.
    clip->addEvent(0.05f, "AnEvent", "second");
    anim.addClip(clip);
    anim.play("Close");
    world.step(10);
    EXPECT_EQ(spy.got, (Names{"first@3"}));
    EXPECT_FALSE(anim.isPlaying());
}

namespace {
// One clip for both players: at 0.06 s the receiver closes the object, then "after" is due.
std::shared_ptr<AnimationClip> closingClip(const char* closer) {
    // Two events share 0.06 s, reached on frame 3, and the last falls on frame 4. This covers both
    // the rest of the current pass and the frames after it.
    auto c = slideClip("Close", 0, 1, 0.1f);
    c->addEvent(0.06f, closer);
    c->addEvent(0.06f, "AnEvent", "after");
    c->addEvent(0.08f, "AnEvent", "later");
    return c;
}
}  // namespace

TEST(AnimationEvents, AReceiverMayDestroyOrDeactivateTheObject) {
    for (const bool animator : {false, true}) {
        for (const char* closer : {"Die", "Hide"}) {
            SCOPED_TRACE(testing::Message()
                         << (animator ? "animator, " : "clip player, ") << closer);
            TestWorld world;
            Rig rig(world);
            rig.root.addComponent<EventSpy>();
            // The journal is static and would otherwise carry entries over from the combination
            // before.
            EventSpy::journal.clear();
            if (animator) {
                auto c = std::make_shared<AnimatorController>();
                // The controller's single state starts by itself, so the animator needs no play()
                // call.
                c->states = {{"Close", closingClip(closer)}};
                rig.root.addComponent<Animator>().controller = c;
            } else {
                auto& anim = rig.root.addComponent<Animation>();
                anim.addClip(closingClip(closer));
                anim.play("Close");
            }
            // Taken before the frames run; it turns false once the object is destroyed, where a
            // plain pointer would dangle.
            const Ref<SceneObject> soldier(rig.root);
            world.step(10);
            // Neither "after" nor "later" may arrive, whether the object was destroyed or just
            // hidden.
            EXPECT_TRUE(EventSpy::journal.empty());
            if (std::string(closer) == "Die") {
                EXPECT_FALSE(soldier);
            } else {
                ASSERT_TRUE(soldier);
                EXPECT_FALSE(soldier->activeSelf());
            }
        }
    }
}
