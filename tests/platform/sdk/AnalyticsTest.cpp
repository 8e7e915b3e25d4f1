/*
 * Checks that logged events reach an in-memory record and, when a file is set, a file with one
 * JSON object per line. The record and the file setting are process-wide, so the fixture clears
 * the record around each test, and each test calls setFile before it logs. The lines are then read
 * back and parsed, and some tests compare them with the record.
 */
#include "platform/sdk/Analytics.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name becomes part of the folder, so tests of this fixture do not see
        // each other's files. The folder is only removed here, not created, because some tests
        // check whether logging creates it.
        dir = fs::temp_directory_path() /
              ("tormevik-analytics-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        Analytics::clearRecorded();
    }
    void TearDown() override {
        // Unset first, so that later events in this process do not go into a folder that is about
        // to be removed.
        Analytics::setFile("");
        Analytics::clearRecorded();
        fs::remove_all(dir);
    }
    // ordered_json keeps keys in file order, which the comparison of dumped values relies on. A
    // missing file gives an empty list, and a malformed line makes parse throw and fails the test.
    static std::vector<nlohmann::ordered_json> readLines(const fs::path& file) {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line))
            out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    TestWorld world;
    fs::path dir;
};

TEST_F(AnalyticsTest, WritesOneJsonObjectPerEventInAFolderItCreates) {
    const fs::path file = dir / "data" / "analytics.jsonl";
    Analytics::setFile(file.string());
    Analytics::logEvent("LevelStart", {{"zone", 3}, {"attempt", 1}});
    // Moves the game clock, so the second event is stamped 5 * kFrame while the first stays at 0.
    world.step(5);
    // The quotes and the newline must be escaped: a raw newline would split this event over two
    // lines and break the count of three.
    Analytics::logEvent("Share", std::vector<std::pair<std::string, std::string>>{
                                     {"channel", "say \"hi\"\n"}, {"after", "x"}});
    Analytics::logEvent("Quit");

    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "LevelStart");
    EXPECT_EQ(lines[0]["values"].dump(), R"({"zone":3,"attempt":1})");  // the order given
    EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), 0.0);
    EXPECT_EQ(lines[1]["values"]["channel"], "say \"hi\"\n");
    EXPECT_NEAR(lines[1]["time"].get<double>(), 5 * TestWorld::kFrame, 1e-6);
    EXPECT_TRUE(lines[2]["values"].is_object());
    EXPECT_TRUE(lines[2]["values"].empty());

    const auto& rec = Analytics::recorded();
    ASSERT_EQ(rec.size(), 3u);
    // The record holds values as text, so the number 3 in the file is "3" here.
    EXPECT_EQ(rec[0].values,
              (std::vector<std::pair<std::string, std::string>>{{"zone", "3"}, {"attempt", "1"}}));
    EXPECT_EQ(rec[1].name, "Share");
}

TEST_F(AnalyticsTest, AppendsToAnExistingFile) {
    const fs::path file = dir / "analytics.jsonl";
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the old line is on disk before
    // anything is appended.
    std::ofstream(file) << R"({"name":"Old","values":{},"time":0})" << '\n';
    Analytics::setFile(file.string());
    Analytics::logEvent("New");
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "Old");
    EXPECT_EQ(lines[1]["name"], "New");
}

TEST_F(AnalyticsTest, WriteFailureLogsOnceAndKeepsRecording) {
    fs::create_directories(dir);
    // A regular file in the middle of the path makes it impossible to create the folder below it.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    Analytics::setFile((dir / "blocker" / "analytics.jsonl").string());
    Analytics::logEvent("A", {{"n", 1}});
    Analytics::logEvent("B", {{"n", 2}});
    ASSERT_EQ(Analytics::recorded().size(), 2u);
    EXPECT_EQ(Analytics::recorded()[1].name, "B");
    int errors = 0;
    // Adds one for each log line that mentions analytics. Two events fail to be written, yet the
    // sum must be 1.
    for (const auto& line : Log::lines())
        errors += line.find("analytics") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(AnalyticsTest, NoFileKeepsEventsInMemoryOnly) {
    Analytics::setFile("");
    Analytics::logEvent("A");
    EXPECT_EQ(Analytics::recorded().size(), 1u);
    EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
