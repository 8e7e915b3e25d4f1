// A seeded mission played by the bot gives the same run every time and in every build type:
// the positions of every object along the way and the log hash to a checked-in value.
//
// The value changes with any change to the mission's content or behaviour. After such a change,
// look at why, then refresh it:
//     TORMEVIK_UPDATE_GOLDEN=1 build/ci/tests/test_game --gtest_filter='Determinism*'
// and commit tests/game/fixtures/mission_run.hash. Check it still passes in the release build.
#include "game/Autoplay.h"
#include "menus/ManuManger.h"
#include "platform/app/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/TemporaryStore.h"
#include "state/Global.h"
#include "state/LevelTestSupport.h"
#include "state/SecurePrefs.h"
#include "support/TestWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

const std::string kGolden = std::string(TORMEVIK_SOURCE_DIR) + "/tests/game/fixtures/mission_run.hash";

std::uint64_t fnv1a(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Every live object's name and exact position, in scene order.
void snapshot(Scene& scene, std::string& out) {
    for (const auto& o : scene.objects()) {
        if (o->destroyPending()) continue;
        const Vector3 p = o->transform().position();
        out += fmt::format("{} {} {} {}\n", o->name(), p.x, p.y, p.z);
    }
}

TEST(Determinism, ASeededMissionRunHashesToTheCheckedInValue) {
    registerGameAssets(TORMEVIK_ART_DIR);
    EngineStateGuard guard;
    ScopedSettingsStore prefs;
    ContentLibrary library(TORMEVIK_CONTENT_DIR);
    library.load();
    ASSERT_TRUE(library.errors().empty());
    TestWorld world(1);
    Input::state().reset();
    library.registerScenes(world.engine());

    // Level 2: soldiers who shoot back, pickups, the bot at the gun.
    SecurePrefs::SetString("selectedLevel", "2", Global::PASSWORD);
    ASSERT_TRUE(library.loadScene(world.engine(), "GamePlay1"));
    world.step();
    SceneObject* holder = SceneObject::find("MenuManger");
    ASSERT_NE(holder, nullptr);
    holder->getComponent<ManuManger>()->gamePlayActive();
    AutoplayBot bot(false);
    world.engine().beforeFrame = [&] {
        bot.feed(Input::state(), Time::unscaledDeltaTime());
        Input::state().beginFrame(Time::unscaledDeltaTime());
    };

    std::string trace;
    for (int second = 0; second < 12; ++second) {
        world.run(1);
        trace += fmt::format("t {} kills {} health {}\n", second, Global::totalKill,
                             Global::playerHealth);
        snapshot(world.scene(), trace);
    }
    for (const std::string& line : Log::lines()) trace += line + "\n";
    world.engine().beforeFrame = nullptr;
    Input::state().reset();
    EXPECT_GT(Global::totalKill, 0) << "the bot played";

    const std::string hash = fmt::format("{:016x}", fnv1a(trace));
    if (std::getenv("TORMEVIK_UPDATE_GOLDEN")) {
        std::ofstream(kGolden) << hash << "\n";
        std::printf("wrote %s: %s\n", kGolden.c_str(), hash.c_str());
        return;
    }
    std::ifstream in(kGolden);
    std::string golden;
    in >> golden;
    ASSERT_FALSE(golden.empty()) << "no " << kGolden << ": run with TORMEVIK_UPDATE_GOLDEN=1";
    if (hash != golden) {
        // Where to start looking: the head of the trace, log last.
        const std::string path = ::testing::TempDir() + "mission_run.trace";
        std::ofstream(path) << trace;
        ADD_FAILURE() << "run hash " << hash << ", checked in " << golden << "; trace in " << path;
    }
}

}  // namespace
