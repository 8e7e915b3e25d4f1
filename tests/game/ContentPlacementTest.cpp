// Everything the game's code can do is in play: every game component type is placed on some
// object of a build-list scene or of a template such a scene reaches, and every name the code
// looks up in content is there where the code looks.
#include "game/ShippedContent.h"
#include "platform/app/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentLookups.h"
#include "platform/content/ContentReach.h"
#include "platform/core/ComponentType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Game types no shipped content places yet, and why. Keep it short: a type placed again must
// leave this list (the test says so).
const std::map<std::string, std::string> kNotPlaced = {};

// The component types the game's own folders register, by the name content uses.
std::set<std::string> gameComponentTypes() {
    namespace fs = std::filesystem;
    const std::regex registration(R"(REGISTER_COMPONENT\(([A-Za-z_][A-Za-z_0-9:]*)\))");
    std::set<std::string> out;
    for (const char* dir : {"state", "menus", "combat", "services", "enemies", "vehicles",
                            "aircombat", "legacy", "game"}) {
        const fs::path folder = fs::path(TORMEVIK_SOURCE_DIR) / "src" / dir;
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (std::sregex_iterator it(s.begin(), s.end(), registration), end; it != end; ++it)
                out.insert((*it)[1]);
        }
    }
    return out;
}

class ContentPlacement : public ShippedContentSuite<> {
protected:
    void SetUp() override {
        for (const ContentError& e : library->errors())
            ADD_FAILURE() << e.text();
    }
};

TEST_F(ContentPlacement, EveryGameComponentTypeIsPlacedInTheShippedContent) {
    std::map<std::string, std::vector<std::string>> placedIn;  // type name -> scenes
    for (const std::string& scene : library->buildList()) {
        const auto reach = reachOf(*library, scene);
        ASSERT_NE(reach, nullptr) << scene;
        for (const ComponentType* t : reach->placed)
            placedIn[t->name].push_back(scene);
    }
    const std::set<std::string> types = gameComponentTypes();
    ASSERT_FALSE(types.empty()) << "no registrations found under " << TORMEVIK_SOURCE_DIR;
    for (const std::string& type : types) {
        SCOPED_TRACE(type);
        EXPECT_NE(ComponentRegistry::find(type), nullptr)
            << "registered in source, not in the build";
        const bool placed = placedIn.count(type) > 0;
        const auto listed = kNotPlaced.find(type);
        if (listed == kNotPlaced.end()) {
            EXPECT_TRUE(placed)
                << "no scene of the build list places it, nor a template one reaches";
        } else {
            EXPECT_FALSE(placed) << "placed now (in " << placedIn[type].front()
                                 << "): take it off the list (" << listed->second << ")";
        }
    }
    for (const auto& [type, why] : kNotPlaced)
        EXPECT_TRUE(types.count(type)) << type << " is listed but no longer registered";
}

TEST_F(ContentPlacement, EveryNameTheCodeLooksUpIsWhereTheCodeLooks) {
    ASSERT_FALSE(ContentLookups::all().empty());
    for (const ContentError& e : checkContentLookups(*library))
        ADD_FAILURE() << e.text();
}

}  // namespace
