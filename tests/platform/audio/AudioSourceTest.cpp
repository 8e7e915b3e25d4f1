// Sources, listeners and the scene's sound system on the null device, stepped in 0.02 s frames.
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioWorld.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Gives a mono clip of zero samples at 1000 samples a second, so lengths come out as round counts:
// 0.2 s is 200 samples, and one 0.02 s frame at pitch 1 uses up 20 of them. Tests pass a name
// where they need to tell clips apart.
std::shared_ptr<AudioClip> silence(float seconds, std::string name = "clip") {
    constexpr int kRate = 1000;
    return AudioClip::fromSamples(
        std::move(name), std::vector<float>(static_cast<std::size_t>(seconds * kRate)), 1, kRate);
}

// Each test gets its own world with one listener in it, but the volume, the pause flag and the
// audio device are static and outlive the world. That is why they are set before a test and the
// first two put back after it.
class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        // True selects the null device, so these tests need no sound card; the clips move forward
        // only as the world is stepped.
        Audio::init(true);
        AudioListener::volume = 1;
        AudioListener::pause = false;
        ears = &world.spawn("Ears").addComponent<AudioListener>();
    }
    void TearDown() override {
        // Runs even when an ASSERT has cut the test short, so a volume or pause left behind there
        // does not reach the next test.
        AudioListener::volume = 1;
        AudioListener::pause = false;
    }

    // The default clip is built anew on every call, so two sources made this way do not share one.
    // The clip is set after the component is added, and the tests then start it themselves with
    // play().
    AudioSource& sourceAt(Vector3 position, std::shared_ptr<AudioClip> clip = silence(0.2f)) {
        SceneObject& o = world.spawn("Speaker");
        o.transform().setPosition(position);
        auto& s = o.addComponent<AudioSource>();
        s.setClip(std::move(clip));
        return s;
    }

    TestWorld world;
    AudioListener* ears = nullptr;
};
}  // namespace

TEST_F(Sound, ClipEndsAfterItsLengthOverPitchInUnscaledTime) {
    struct Case {
        float pitch;
        bool loop;
        float timeScale;
        // Frames to the end are length / (pitch * 0.02). At pitch 1 that is 0.2 / 0.02 = 10, so 9
        // frames still play and the tenth ends it; pitch 2 needs 5 and pitch 0.5 needs 20. Time
        // scale 0.25 keeps the count at 10, because the clip runs on unscaled time.
        int framesStillPlaying;  // after these frames it is still playing...
        bool playingOneFrameLater;
        // A looping clip wraps instead of stopping. 15 frames at pitch 1 make 0.3 s, which is 0.1
        // s into the second round; 51 frames at pitch 2 make 2.04 s, ten rounds and 0.04 s.
        float timeAtEnd;  // ...and one frame later reads this far into the clip (0 once stopped)
    };
    // 0.2 s clip, 0.02 s frames.
    const Case cases[] = {
        {1, false, 1, 9, false, 0},     {2, false, 1, 4, false, 0},
        {0.5f, false, 1, 19, false, 0}, {1, false, 0.25f, 9, false, 0},
        {1, true, 1, 14, true, 0.1f},   {2, true, 1, 50, true, 0.04f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pitch " << c.pitch << " loop " << c.loop << " scale " << c.timeScale);
        Time::setTimeScale(c.timeScale);
        AudioSource& s = sourceAt({});
        s.pitch = c.pitch;
        s.loop = c.loop;
        s.play();
        world.step(c.framesStillPlaying);
        EXPECT_TRUE(s.isPlaying());
        world.step();
        EXPECT_EQ(s.isPlaying(), c.playingOneFrameLater);
        EXPECT_NEAR(s.time(), c.timeAtEnd, 1e-4f);
        // The time scale is global, so it goes back to 1 before the next case and before later
        // tests.
        Time::setTimeScale(1);
        destroy(s.gameObject());
    }
}

TEST_F(Sound, PauseHoldsTheClipWhereItIs) {
    AudioSource& s = sourceAt({});
    s.play();
    world.step(3);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    // Twenty frames are 0.4 s, far more than the 0.14 s left, so a clip that kept running would
    // have ended here rather than read 0.06.
    world.step(20);
    EXPECT_NEAR(s.time(), 0.06f, 1e-5f);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());

    AudioListener::pause = true;  // the global pause holds it too, without stopping it
    // Unlike pause() on the source, the global pause leaves isPlaying() true; only the clip's time
    // stands still.
    world.step(20);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.06f, 1e-5f);
    AudioListener::pause = false;

    // From 0.06 s, six frames reach 0.18 and the seventh reaches the 0.2 s end. Time lost or
    // gained in either pause would shift that frame.
    world.step(6);
    EXPECT_TRUE(s.isPlaying());
    world.step();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Sound, OneShotsOverlapTheMainClipAndStopEndsAll) {
    AudioSource& s = sourceAt({}, silence(1.0f, "engine"));
    s.loop = true;
    s.play();
    world.step(5);
    s.playOneShot(silence(0.04f, "shot"), 0.5f);
    s.playOneShot(silence(0.04f, "shot"));
    EXPECT_NEAR(s.time(), 0.1f, 1e-5f);  // the main clip carries on
    // Two frames are the full 0.04 s of both shots, while the main clip moves from 0.1 to 0.14 and
    // keeps the source playing.
    world.step(2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.14f, 1e-5f);

    s.loop = false;
    // Leaves 0.1 s of the main clip, which is exactly the five frames stepped below; the 1 s echo
    // is then the one thing still sounding. isPlaying() counts one-shots, while outputGain()
    // speaks for the main clip alone.
    s.setTime(0.9f);
    s.playOneShot(silence(1.0f, "echo"));
    world.step(5);
    EXPECT_TRUE(s.isPlaying()) << "the one-shot outlasts the main clip";
    EXPECT_EQ(s.outputGain(), 0.0f) << "the main clip has ended";
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Sound, ChangingTheClipStopsIt) {
    AudioSource& s = sourceAt({});
    s.play();
    world.step();
    // A new clip both stops the source and rewinds it: the time was 0.02 after one frame and must
    // read 0 again.
    s.setClip(silence(0.2f, "other"));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(Sound, DisabledOrInactiveSourcesStop) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. Inside the loop
        // c.silence(s) calls this member, while silence(1.0f) is still the clip helper above.
        void (*silence)(AudioSource&);
    };
    const Case cases[] = {
        {"disabled", [](AudioSource& s) { s.setEnabled(false); }},
        {"inactive", [](AudioSource& s) { s.gameObject().setActive(false); }},
        {"parent inactive",
         [](AudioSource& s) { s.transform().parent()->gameObject().setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The speaker hangs under a parent so that the third case can switch off the parent alone;
        // the source must stop although its own object was not touched.
        SceneObject& parent = world.spawn("Truck");
        SceneObject& child = world.spawn("Horn", &parent.transform());
        auto& s = child.addComponent<AudioSource>();
        s.setClip(silence(1.0f));
        s.play();
        world.step();
        c.silence(s);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(s.outputGain(), 0.0f);
        s.play();  // refused while off
        EXPECT_FALSE(s.isPlaying());
        destroy(parent);
        world.step();
    }
}

TEST_F(Sound, PlayOnAwakePlaysWheneverTheSourceIsEnabled) {
    // Without the batch the source would wake as soon as it is added, before it has a clip and
    // before playOnAwake could be cleared.
    world.scene().beginBatch();  // as a scene load does: fields are set before the source wakes
    SceneObject& on = world.spawn("Alarm");
    auto& awake = on.addComponent<AudioSource>();
    awake.setClip(silence(1.0f));
    auto& quiet = world.spawn("Radio").addComponent<AudioSource>();
    quiet.setClip(silence(1.0f));
    quiet.playOnAwake = false;
    world.scene().endBatch();

    EXPECT_TRUE(awake.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());

    world.step(5);
    // The clip is 0.1 s in by now, so a time of 0 afterwards shows a fresh start and not a resume.
    on.setActive(false);
    on.setActive(true);
    EXPECT_TRUE(awake.isPlaying());
    EXPECT_EQ(awake.time(), 0.0f) << "re-enabling starts the clip again";
}

TEST_F(Sound, ClipAtPointRemovesItsObjectWhenTheClipEnds) {
    // The Ref turns false once the object is gone, which lets the test watch the removal; the raw
    // pointer s must not be used after that.
    Ref<SceneObject> shot = AudioSource::playClipAtPoint(silence(0.2f), {0, 0, 4}, 0.8f);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->name(), "One shot audio");
    EXPECT_EQ(world.scene().find("One shot audio"), shot.get());
    auto* s = shot->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->spatialBlend, 1.0f);
    EXPECT_TRUE(s->isPlaying());
    world.step();
    EXPECT_NEAR(s->outputGain(), 0.8f * 0.25f, 1e-5f);  // heard from 4 m away

    // With the frame above this makes nine, or 0.18 s; the tenth ends the clip and takes the
    // object with it.
    world.step(8);
    EXPECT_TRUE(shot);
    world.step();
    EXPECT_FALSE(shot);
    EXPECT_EQ(world.scene().find("One shot audio"), nullptr);

    // At double pitch it is over in half the time.
    shot = AudioSource::playClipAtPoint(silence(0.2f), {});
    // The pitch changes after playback has begun, so the removal has to follow the clip's real
    // progress: 0.04 s a frame ends it on the fifth.
    shot->getComponent<AudioSource>()->pitch = 2;
    world.step(4);
    EXPECT_TRUE(shot);
    world.step();
    EXPECT_FALSE(shot);
}

TEST_F(Sound, GainFallsWithDistanceFromTheListener) {
    struct Case {
        // The expected gain is volume * (1 - blend + blend * min / d), with d held between min and
        // max. Blend 0.5 at 2 m gives 0.5 + 0.5 * 0.5 = 0.75; min 5 and max 20 at 40 m give 5 / 20
        // = 0.25.
        float minDistance, maxDistance, spatialBlend, volume, distance, gain;
    };
    const Case cases[] = {
        {1, 500, 1, 1, 0, 1},         {1, 500, 1, 1, 0.5f, 1},     {1, 500, 1, 1, 1, 1},
        {1, 500, 1, 1, 2, 0.5f},      {1, 500, 1, 1, 10, 0.1f},    {1, 500, 1, 1, 500, 0.002f},
        {1, 500, 1, 1, 5000, 0.002f}, {5, 20, 1, 1, 10, 0.5f},     {5, 20, 1, 1, 40, 0.25f},
        {1, 500, 0, 1, 100, 1},       {1, 500, 0.5f, 1, 2, 0.75f}, {1, 500, 1, 0.5f, 4, 0.125f},
    };
    // Off the origin on purpose: measured from the origin, the case at distance 0 would be 10 m
    // away and read 0.1 instead of 1.
    ears->transform().setPosition({10, 0, 0});  // distance counts from the listener
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.minDistance << " max " << c.maxDistance
                                        << " blend " << c.spatialBlend << " at " << c.distance);
        AudioSource& s = sourceAt({10, 0, c.distance}, silence(1.0f));
        s.minDistance = c.minDistance;
        s.maxDistance = c.maxDistance;
        s.spatialBlend = c.spatialBlend;
        s.volume = c.volume;
        s.play();
        world.step();
        EXPECT_NEAR(s.outputGain(), c.gain, 1e-5f);
        destroy(s.gameObject());
    }
}

TEST_F(Sound, GainFollowsMovingSourcesAndListener) {
    AudioSource& s = sourceAt({0, 0, 2}, silence(1.0f));
    s.spatialBlend = 1;
    s.play();
    world.step();
    EXPECT_NEAR(s.outputGain(), 0.5f, 1e-5f);
    s.transform().setPosition({0, 0, 10});
    world.step();
    EXPECT_NEAR(s.outputGain(), 0.1f, 1e-5f);
    // The source stays at 10 and the listener comes to 6, so 4 m remain and the gain is 1 / 4.
    ears->transform().setPosition({0, 0, 6});
    world.step();
    EXPECT_NEAR(s.outputGain(), 0.25f, 1e-5f);
    s.mute = true;
    world.step();
    EXPECT_EQ(s.outputGain(), 0.0f);
}

TEST_F(Sound, ListenerVolumeAndPresenceGateEverySource) {
    AudioSource& s = sourceAt({}, silence(1.0f));
    s.play();
    world.step();
    EXPECT_FLOAT_EQ(s.outputGain(), 1.0f);

    AudioListener::volume = 0;
    world.step();
    EXPECT_EQ(s.outputGain(), 0.0f);
    EXPECT_TRUE(s.isPlaying());
    AudioListener::volume = 0.5f;
    world.step();
    EXPECT_FLOAT_EQ(s.outputGain(), 0.5f);
    AudioListener::volume = 1;

    // A second listener is heard only once the first is switched off; with none, silence.
    SceneObject& far = world.spawn("Far");
    far.transform().setPosition({0, 0, 4});
    auto& second = far.addComponent<AudioListener>();
    // Fully spatial, so the gain tells which listener is in use: 1 from Ears at the source, 0.25
    // from Far at 4 m.
    s.spatialBlend = 1;
    world.step();
    EXPECT_FLOAT_EQ(s.outputGain(), 1.0f);
    ears->setEnabled(false);
    world.step();
    EXPECT_FLOAT_EQ(s.outputGain(), 0.25f);
    second.setEnabled(false);
    world.step();
    EXPECT_EQ(s.outputGain(), 0.0f);
    EXPECT_TRUE(s.isPlaying());
    // Six frames have been stepped since play(), the silent ones included: 6 * 0.02 = 0.12.
    EXPECT_NEAR(s.time(), 0.12f, 1e-5f) << "time goes on with nobody listening";
}

TEST_F(Sound, ClonesCopySettingsButNotPlayback) {
    AudioSource& s = sourceAt({}, silence(1.0f, "siren"));
    s.volume = 0.3f;
    s.pitch = 1.5f;
    s.loop = true;
    // Keeps the copy from starting by itself on waking, so that a playing copy could only mean the
    // playback state was cloned.
    s.playOnAwake = false;
    s.spatialBlend = 0.7f;
    s.minDistance = 2;
    s.maxDistance = 40;
    s.play();
    world.step();

    SceneObject& copy = world.scene().instantiate(s.gameObject());
    auto* c = copy.getComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(c->clip(), s.clip());
    EXPECT_EQ(c->volume, 0.3f);
    EXPECT_EQ(c->pitch, 1.5f);
    EXPECT_TRUE(c->loop);
    EXPECT_EQ(c->spatialBlend, 0.7f);
    EXPECT_EQ(c->minDistance, 2.0f);
    EXPECT_EQ(c->maxDistance, 40.0f);
    c->stop();
    EXPECT_TRUE(s.isPlaying()) << "stopping the copy leaves the original alone";
    c->play();
    world.step();
    EXPECT_TRUE(c->isPlaying());
    // The copy runs on its own clock: one frame at the copied pitch is 0.02 * 1.5 = 0.03, while
    // the original is already further on.
    EXPECT_NEAR(c->time(), 0.03f, 1e-5f);
}
