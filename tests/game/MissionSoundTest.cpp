// The shipped mission scenes' sound: the menu's theme while the menu is up, the music cues and
// the ambience once the mission starts, and a mix that keeps the music under the shots and the
// ambience under the music.
#include "combat/Gun.h"
#include "game/ShippedContent.h"
#include "menus/ManuManger.h"
#include "platform/app/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLibrary.h"
#include "platform/store/TemporaryStore.h"
#include "services/BackgroundMusic.h"
#include "services/BgSound.h"
#include "state/LevelTestSupport.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The loudest tenth of a second (short enough to hear a shot as loud as it is): RMS level of
// the clip as played at `volume`.
float loudness(const AudioClip& clip, float volume) {
    const std::vector<float>& s = clip.samples();
    const std::size_t window =
        std::min<std::size_t>(s.size(), static_cast<std::size_t>(clip.frequency() / 10));
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        if (i >= window) sum -= double(s[i - window]) * s[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return volume * static_cast<float>(std::sqrt(best / double(window)));
}

class MissionSoundTest : public ShippedContentSuite<::testing::TestWithParam<const char*>> {
protected:
    void SetUp() override {
        registerShippedScenes(*library, world.engine());
        ASSERT_TRUE(library->loadScene(world.engine(), GetParam()));
        world.step();
    }
    // Objects of the scene by name, active or not.
    SceneObject* named(const std::string& name) {
        for (const auto& o : world.scene().objects())
            if (o->name() == name && !o->destroyPending()) return o.get();
        return nullptr;
    }
    AudioSource* source(const std::string& name) {
        SceneObject* o = named(name);
        return o ? o->getComponent<AudioSource>() : nullptr;
    }

    EngineStateGuard guard;
    ScopedSettingsStore prefs;
    TestWorld world;
};

}  // namespace

TEST_P(MissionSoundTest, TheMenuHasItsThemeAndTheMissionItsMusicAndAmbience) {
    AudioSource* theme = source("MenuMusic");
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(theme->isPlaying());
    EXPECT_EQ(theme->clip()->name(), "music_menu");
    for (const char* quiet : {"Ambience", "Wind", "DistantBattle"}) {
        ASSERT_NE(source(quiet), nullptr) << quiet;
        EXPECT_FALSE(source(quiet)->isPlaying()) << quiet << " plays under the menu";
    }

    SceneObject* manager = named("MenuManger");
    ASSERT_NE(manager, nullptr);
    manager->getComponent<ManuManger>()->gamePlayActive();
    world.step(3);
    for (const auto& [name, clip] :
         {std::pair{"Ambience", "ambience_sea"}, std::pair{"Wind", "ambience_wind"},
          std::pair{"DistantBattle", "ambience_battle"}}) {
        AudioSource* s = source(name);
        ASSERT_TRUE(s && s->isPlaying()) << name;
        EXPECT_EQ(s->clip()->name(), clip);
        EXPECT_TRUE(s->loop) << name;
    }
    auto* music = named("Music")->getComponent<BackgroundMusic>();
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->bg.size(), 2u);
    EXPECT_TRUE(music->isInvoking());
    world.run(10.1f);  // the first cue comes within ten seconds
    EXPECT_TRUE(source("Music")->isPlaying());
    EXPECT_EQ(source("Music")->clip()->name().rfind("music_", 0), 0u);
}

TEST_P(MissionSoundTest, MusicSitsUnderTheShotsAndAmbienceUnderTheMusic) {
    // The quietest shot of the player's guns, as its gun plays it.
    SceneObject* player = library->findTemplate("Player");
    ASSERT_NE(player, nullptr);
    float shots = 1e9f;
    for (Gun* gun : player->getComponentsInChildren<Gun>(true)) {
        auto* s = gun->getComponent<AudioSource>();
        if (!s || !gun->SoundGunFire) continue;
        shots = std::min(shots, loudness(*gun->SoundGunFire, s->volume));
    }
    ASSERT_LT(shots, 1e9f) << "no gun with a shot";

    AudioSource* musicSource = source("Music");
    ASSERT_NE(musicSource, nullptr);
    float loudestCue = 0, quietestCue = 1e9f;
    for (const auto& cue : named("Music")->getComponent<BackgroundMusic>()->bg) {
        ASSERT_TRUE(cue);
        const float l = loudness(*cue, musicSource->volume);
        loudestCue = std::max(loudestCue, l);
        quietestCue = std::min(quietestCue, l);
    }
    EXPECT_LT(loudestCue, 0.8f * shots);

    auto* bg = named("Ambience")->getComponent<BgSound>();
    ASSERT_TRUE(bg && !bg->audioClip.empty() && bg->audioClip[0]);
    const std::vector<std::pair<const char*, float>> ambience = {
        {"Ambience", loudness(*bg->audioClip[0], source("Ambience")->volume)},
        {"Wind", loudness(*source("Wind")->clip(), source("Wind")->volume)},
        {"DistantBattle",
         loudness(*source("DistantBattle")->clip(), source("DistantBattle")->volume)},
    };
    for (const auto& [name, level] : ambience)
        EXPECT_LT(level, 0.8f * quietestCue) << name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, MissionSoundTest, ::testing::Values("GamePlay1", "GamePlay2"));
