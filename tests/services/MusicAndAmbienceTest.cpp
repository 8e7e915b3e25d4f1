// The mission's music timer and ambience on the null sound device, which keeps each clip's
// time: what starts when, and what is left alone while a cue plays or the mission is paused.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/TemporaryStore.h"
#include "services/BackgroundMusic.h"
#include "services/BgSound.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<AudioClip> clip(const char* name, float seconds) {
    return AudioClip::fromSamples(name, std::vector<float>(static_cast<std::size_t>(seconds * 100)),
                                  1, 100);
}

class MusicTest : public ::testing::Test {
protected:
    BackgroundMusic& music(std::vector<std::shared_ptr<AudioClip>> cues, float min = 18,
                           float max = 50) {
        SceneObject& o = world.spawn("Music");
        source = &o.addComponent<AudioSource>();
        source->playOnAwake = false;
        auto& m = o.addComponent<BackgroundMusic>();
        m.soundTimeMin = min;
        m.soundTimeMax = max;
        m.bg = std::move(cues);
        return m;
    }
    // Game times (from the first frame) at which a cue started, over `seconds`.
    std::vector<float> starts(float seconds) {
        std::vector<float> at;
        float lastTime = -1;
        for (int i = 0; i < static_cast<int>(seconds / TestWorld::kFrame); ++i) {
            world.step();
            const float t = source->isPlaying() ? source->time() : -1;
            if (t >= 0 && (lastTime < 0 || t < lastTime))
                at.push_back((i + 1) * TestWorld::kFrame - t);
            lastTime = t;
        }
        return at;
    }

    ScopedSettingsStore settings;
    TestWorld world;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(MusicTest, FirstCueAfterThreeToTenSecondsThenAtOneIntervalDrawnOnce) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Random::seed(seed);
        music({clip("cue", 2)});
        const std::vector<float> at = starts(200);
        ASSERT_GE(at.size(), 4u);
        EXPECT_GE(at[0], 3.0f - 0.03f);
        EXPECT_LE(at[0], 10.0f + 0.03f);
        const float interval = at[1] - at[0];
        EXPECT_GE(interval, 18.0f - 0.05f);
        EXPECT_LE(interval, 50.0f + 0.05f);
        for (std::size_t i = 2; i < at.size(); ++i)
            EXPECT_NEAR(at[i] - at[i - 1], interval, 0.05f) << "start " << i;
        world.engine().activeScene().destroy(source->gameObject());
        world.step();
    }
}

TEST_F(MusicTest, ACueStillPlayingIsNotRestartedAndTheNextTickTriesAgain) {
    // Ticks every 20 s; a 30 s cue outlasts the second tick but not the third.
    music({clip("long", 30)}, 20, 20);
    const std::vector<float> at = starts(75);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1] - at[0], 40, 0.05f);
}

TEST_F(MusicTest, NoCueWhilePausedWonOrLostNorWithoutClips) {
    struct Case {
        const char* name;
        bool* flag;
        bool clips;
    };
    bool none = false;
    for (const Case& c : {Case{"paused", &Global::isPause, true},
                          Case{"won", &Global::isSuccess, true},
                          Case{"lost", &Global::isGameOver, true}, Case{"no clips", &none, false}}) {
        SCOPED_TRACE(c.name);
        *c.flag = true;
        music(c.clips ? std::vector{clip("cue", 2)} : std::vector<std::shared_ptr<AudioClip>>{},
              20, 20);
        EXPECT_TRUE(starts(35).empty());
        *c.flag = false;
        // The timer keeps running: the next tick plays once the mission goes on.
        EXPECT_EQ(starts(20).size(), c.clips ? 1u : 0u);
        world.engine().activeScene().destroy(source->gameObject());
        world.step();
    }
}

TEST_F(MusicTest, ThePlainMusicOnEntryDecidesWhetherTheTimerRuns) {
    // The sound switches write the encrypted entry; the music reads only the plain one and
    // otherwise goes silent with the listener's volume.
    SecurePrefs::SetString("MusicOn", "false", Global::PASSWORD);
    music({clip("cue", 2)});
    EXPECT_FALSE(starts(60).empty());
    world.engine().activeScene().destroy(source->gameObject());
    world.step();

    Settings::store().setString("MusicOn", "False");
    auto& m = music({clip("cue", 2)});
    EXPECT_TRUE(starts(60).empty());
    EXPECT_FALSE(m.isInvoking());
}

TEST_F(MusicTest, AmbienceLoopsFromTheStartAndTheAttackClipComesOnceWithTheFirstShot) {
    SceneObject& o = world.spawn("Ambience");
    auto& s = o.addComponent<AudioSource>();
    s.playOnAwake = false;
    s.loop = true;
    auto& bg = o.addComponent<BgSound>();
    const auto sea = clip("sea", 4), attack = clip("attack", 1);
    bg.audioClip = {sea, clip("wind", 4), attack};
    world.step();
    ASSERT_TRUE(s.isPlaying());
    EXPECT_EQ(s.clip(), sea);
    world.run(10);  // loops past its end
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(bg.isAttackSoundPlay);

    auto attacks = [] {
        const auto& lines = Log::lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("attack clip: attack") != std::string::npos;
        });
    };
    EXPECT_EQ(attacks(), 0);
    const float seaTime = s.time();
    Global::totalBulletShot = 1;
    world.step();
    EXPECT_TRUE(bg.isAttackSoundPlay);
    EXPECT_EQ(attacks(), 1);
    // Over the loop: the sea goes on where it was.
    EXPECT_EQ(s.clip(), sea);
    EXPECT_NEAR(s.time(), seaTime + TestWorld::kFrame, 1e-3f);
    for (int shots = 2; shots <= 5; ++shots) {
        Global::totalBulletShot = shots;
        world.run(1.5f);
    }
    EXPECT_EQ(attacks(), 1);
}
