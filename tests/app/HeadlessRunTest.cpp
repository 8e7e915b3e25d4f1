// Runs the real executable headless and reads what it prints.
#include "ExeSession.h"
#include "platform/render/Image.h"
#include "platform/store/TemporaryStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Every run keeps its saved data in a folder of its own, never the player's.
RunResult run(const std::string& args) {
    // The static is built on the first call and shared by every later call in this process, so the
    // runs of these tests see what earlier runs saved.
    static const TemporaryFolder data;
    return runExe(data.path(), args);
}
}  // namespace

TEST(HeadlessRun, SameSeedSameLogAndPositionsOtherSeedOtherRun) {
    const RunResult a = run("--headless --scene Sandbox --frames 240 --seed 5");
    const RunResult b = run("--headless --scene Sandbox --frames 240 --seed 5");
    const RunResult c = run("--headless --scene Sandbox --frames 240 --seed 6");
    ASSERT_EQ(a.code, 0) << a.output;
    // Two empty logs would also be equal, so the run must first be shown to have logged something
    // of the scene and reached its last frame.
    EXPECT_NE(a.output.find("crate"), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("stopped after 240 frames"), std::string::npos) << a.output;
    // The whole of stdout and stderr is compared, so a wall-clock time or a process id in any line
    // would break this. The third run guards the other side: a log that ignored the seed would
    // pass here and fail there.
    EXPECT_EQ(a.output, b.output);
    EXPECT_NE(a.output, c.output);
}

TEST(HeadlessRun, BadOptionsAndUnknownScenesFailWithAClearLine) {
    const RunResult bad = run("--frames nope");
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.output, "tormevik: --frames needs a whole number of at least 0, not 'nope'\n");
    const RunResult scene = run("--headless --scene Nowhere --frames 1");
    EXPECT_EQ(scene.code, 2);
    // Only the start of the list is matched, so scenes added after GameLoader leave the test
    // alone.
    EXPECT_NE(scene.output.find("unknown scene 'Nowhere'; the scenes are: GameLoader, "),
              std::string::npos)
        << scene.output;
    const RunResult help = run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--seed S"), std::string::npos);
}

TEST(HeadlessRun, ScreenshotShowsTheSceneThenTheRunEnds) {
    const TemporaryFolder out;
    // Nothing here creates the shots folder; the run has to do that before it writes the picture.
    const std::string file = (out.path() / "shots" / "sandbox.png").string();
    // No --frames is given, so the end of the run has to come from the screenshot. At 60 frames a
    // second, 90 frames fill the 1.5 s before it.
    const RunResult r = run("--headless --scene Sandbox --seed 3 --window 320x180 --screenshot '" +
                            file + "' --at 1.5");
    ASSERT_EQ(r.code, 0) << r.output;
    const Image image = Image::loadPng(file);
    ASSERT_EQ(image.width, 320) << r.output;
    ASSERT_EQ(image.height, 180);
    // Sky above, the sandy floor below: the picture holds the scene, not a cleared screen.
    const Color sky = image.pixel(160, 2), floor = image.pixel(160, 170);
    // A picture of one flat colour cannot pass both checks, since blue must lead red near the top
    // row and red must lead blue near the bottom. An upside-down picture fails too.
    EXPECT_GT(sky.b, sky.r + 0.1f) << "sky is bluish";
    EXPECT_GT(floor.r, floor.b + 0.1f) << "floor is sandy";
    // The picture is taken in the first frame that starts at 1.5 s (frame 91), then it stops.
    EXPECT_NE(r.output.find("stopped after 91 frames"), std::string::npos) << r.output;
}

TEST(CheckContent, ReportsEveryErrorOfAContentFolderAndFailsOnlyThen) {
    const TemporaryFolder dir;
    // Makes the parent folders first, and replaces a file that is already there, which the second
    // half of the test relies on.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir.path() / name).parent_path());
        std::ofstream(dir.path() / name) << text;
    };
    write("build.json", R"({"scenes": [{"name": "Yard", "file": "scenes/Yard.json"}]})");
    // Two separate errors in one scene, an unknown material and an unknown component type: both
    // names must be reported, so a check that stopped at the first would fail.
    write("scenes/Yard.json", R"({"objects": [{"name": "Crate", "components": [
        {"type": "MeshRenderer", "mesh": "box", "material": "nope"},
        {"type": "NoSuchThing"}]}]})");
    const RunResult bad = run("check-content --content '" + dir.path().string() + "'");
    // Errors in the content give 1, while a rejected command line gives 2.
    EXPECT_EQ(bad.code, 1) << bad.output;
    EXPECT_NE(bad.output.find("nope"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("NoSuchThing"), std::string::npos) << bad.output;

    write("scenes/Yard.json", R"({"objects": [{"name": "Crate", "components": [
        {"type": "MeshRenderer", "mesh": "box"}]}]})");
    const RunResult good = run("check-content --content '" + dir.path().string() + "'");
    EXPECT_EQ(good.code, 0) << good.output;
    // The shipped content is checked the same way.
    EXPECT_EQ(run("check-content").code, 0);
}
