// Methods content calls by name (animation events, UI buttons).
#include "platform/core/Messages.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
struct Menu : Behaviour {
    std::vector<std::string> got;
    void ButtonClicked(const std::string& name) { got.push_back(name); }
    void Tick() { got.push_back("tick"); }
};
// Takes an int, so the calls below have to convert the text or float they pass.
struct Level : Behaviour {
    int level = 0;
    void SetLevel(int l) { level = l; }
};
struct SpecialMenu : Menu {};  // inherits the registered methods
}  // namespace
REGISTER_MESSAGE(Menu, ButtonClicked)
REGISTER_MESSAGE(Menu, Tick)
REGISTER_MESSAGE(Level, SetLevel)

TEST(Messages, ReachEveryComponentWithTheMethodAndConvertTheArgument) {
    TestWorld world;
    auto& o = world.spawn();
    auto& menu = o.addComponent<SpecialMenu>();
    auto& level = o.addComponent<Level>();
    // send offers the message to the components on the object. It reaches SpecialMenu here
    // although the method was registered for its base, Menu.
    EXPECT_TRUE(Messages::send(o, "ButtonClicked", std::string("Play")));
    EXPECT_TRUE(Messages::send(o, "Tick"));
    EXPECT_TRUE(Messages::send(o, "SetLevel", std::string("7")));
    EXPECT_EQ(menu.got, (std::vector<std::string>{"Play", "tick"}));
    EXPECT_EQ(level.level, 7);
    // call addresses a single component. The float loses its fraction on conversion to int: 3.9
    // becomes 3, not 4.
    EXPECT_TRUE(Messages::call(level, "SetLevel", 3.9f));
    EXPECT_EQ(level.level, 3);
    // An unknown name is reported by returning false, so the caller can tell that nothing was
    // called.
    EXPECT_FALSE(Messages::send(o, "NoSuchMethod"));
    EXPECT_FALSE(Messages::call(level, "Tick"));  // another type's method
    EXPECT_TRUE(Messages::known("ButtonClicked"));
    EXPECT_FALSE(Messages::known("Nope"));
}
