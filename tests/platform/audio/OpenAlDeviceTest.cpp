// The real back end on OpenAL Soft's null output. Only what can be checked without waiting in
// wall time: voices start, pause, resume and stop.
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

TEST(OpenAlDevice, PlaysPausesAndStopsOnTheNullOutput) {
    setenv("ALSOFT_DRIVERS", "null", 0);  // never a real sound card from a test
    Audio::init(false);
    struct BackToNull {
        ~BackToNull() { Audio::init(true); }
    } backToNull;
    if (Audio::device().name() != "openal")
        GTEST_SKIP() << "OpenAL could not open its null output device";

    TestWorld world;
    world.spawn("Ears").addComponent<AudioListener>();
    SceneObject& speaker = world.spawn("Speaker");
    speaker.transform().setPosition({0, 0, 2});
    auto& s = speaker.addComponent<AudioSource>();
    // A long clip: it must still be playing however slowly this test runs.
    s.setClip(AudioClip::fromSamples("hum", std::vector<float>(2 * 22050 * 30, 0.1f), 2, 22050));
    s.spatialBlend = 1;
    s.play();
    world.step(2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.outputGain(), 0.5f, 1e-5f);

    s.pause();
    EXPECT_FALSE(s.isPlaying());
    const float held = s.time();
    world.step();
    EXPECT_EQ(s.time(), held);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());

    s.playOneShot(AudioClip::fromSamples("click", std::vector<float>(22050 * 30), 1, 22050));
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.outputGain(), 0.0f);

    s.play();  // the pooled source plays again
    world.step();
    EXPECT_TRUE(s.isPlaying());
}
