// Every button of every shipped screen, pressed at its centre the way the script driver and a
// player press it (pointer down and up through the GUI's own hit test): the press reaches the
// button, whatever icon, label or frame sits on it, and its handler runs without a broken
// binding. Each button is pressed on a fresh copy of its screen, with its panel shown.
#include "combat/Left_Click.h"
#include "game/ShippedContent.h"
#include "menus/MenuTestSupport.h"
#include "platform/app/UiDriver.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/sdk/WebRequest.h"
#include "state/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kContentDir = TORMEVIK_CONTENT_DIR;

// Where a screen lives: a template cloned on its own (its root carries a canvas), a template
// cloned under an object of a scene, or a scene's own object.
struct ScreenCase {
    const char* name;
    const char* scene;  // scene to load first; null: an empty scene
    const char* templ;  // template to clone; null: the screen is the scene's object `root`
    const char* root;   // the parent of the clone, or the screen object
};

const ScreenCase kScreens[] = {
    {"HUD", nullptr, "GameOn", nullptr},
    {"pause", nullptr, "GamePause", nullptr},
    {"success", nullptr, "GameSucces", nullptr},
    {"game over", nullptr, "GameOver", nullptr},
    // First screen, shop, mission grid, briefing, settings, credits, help and the menu's
    // dialogs all live on the main menu.
    {"main menu", nullptr, "MainMenu", nullptr},
    {"region screen", "Menu", nullptr, "UI"},
    {"region exit dialog", "Menu", "ExitDailog", "UI"},
    {"settings", nullptr, "SettingsScreen", nullptr},
};

std::string pathOf(const SceneObject& o, const SceneObject& root) {
    std::string p = o.name();
    for (const Transform* t = o.transform().parent(); t && &t->gameObject() != &root;
         t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

class ShippedButtons : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library = loadShippedContent(kContentDir); }
    static void TearDownTestSuite() { library.reset(); }

    void SetUp() override {
        registerShippedScenes(*library, world.engine());
        Input::state().reset();
        Screen::setSize(1280, 720);
        // Every mission open and coins to spare, so no button is locked by progress.
        SecurePrefs::SetString("MissionUnlock", "10", Global::PASSWORD);
        SecurePrefs::SetString("totalCoins", "100000", Global::PASSWORD);
        // The bonus button probes the network: a closed local port, never the outside.
        ConnectivityProbe::setAddress("http://127.0.0.1:9/");
        world.engine().beforeFrame = [] { Input::state().beginFrame(TestWorld::kFrame); };
    }
    void TearDown() override {
        world.engine().beforeFrame = nullptr;
        Input::state().reset();
    }

    // A fresh copy of the screen; its root object.
    SceneObject* open(const ScreenCase& s) {
        if (s.scene) {
            if (!library->loadScene(world.engine(), s.scene)) return nullptr;
        } else {
            // The test's own empty scene: the last copy goes.
            if (SceneObject* last = previous.get()) world.scene().destroy(*last);
            // So does a screen a button opened over it (the settings screen sits at the root).
            if (SceneObject* over = SceneObject::find("SettingsScreen(Clone)"))
                world.scene().destroy(*over);
        }
        world.step();
        SceneObject* parent = s.root ? SceneObject::find(s.root) : nullptr;
        if (s.root && !parent) return nullptr;
        if (!s.templ) return parent;
        SceneObject* t = library->findTemplate(s.templ);
        if (!t) return nullptr;
        SceneObject& copy = world.scene().instantiate(*t, parent ? &parent->transform() : nullptr);
        previous = &copy;
        return &copy;
    }

    static std::vector<SceneObject*> buttonsUnder(SceneObject& root) {
        std::vector<SceneObject*> out;
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            if (o.getComponent<ui::Button>()) out.push_back(&o);
            for (Transform* c : o.transform().children())
                walk(c->gameObject());
        };
        walk(root);
        return out;
    }

    static SceneObject* findPath(SceneObject& root, const std::string& path) {
        Transform* t = root.transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }

    static inline std::unique_ptr<ContentLibrary> library;
    Ref<SceneObject> previous;
    EngineStateGuard guard;
    menutest::ProcessGuard process;
    ScopedSettingsStore prefs;
    TestWorld world;
};

TEST_F(ShippedButtons, EveryButtonPressedAtItsCentreRunsItsHandler) {
    for (const ScreenCase& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        SceneObject* first = open(screen);
        ASSERT_NE(first, nullptr);
        std::vector<std::string> paths;
        for (SceneObject* b : buttonsUnder(*first))
            paths.push_back(pathOf(*b, *first));
        ASSERT_FALSE(paths.empty());

        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            SceneObject* root = open(screen);
            ASSERT_NE(root, nullptr);
            SceneObject* o = findPath(*root, path);
            ASSERT_NE(o, nullptr);
            // Its panel shown, as the screen's own controller shows it; the screen's opening
            // animations have their time.
            for (Transform* t = &o->transform(); t; t = t->parent()) {
                t->gameObject().setActive(true);
                if (&t->gameObject() == root) break;
            }
            world.run(1.5f);
            ui::Button* button = clickableButton(*o);
            ASSERT_NE(button, nullptr) << "not active and interactable once shown";
            const auto at = screenCentre(*button);
            ASSERT_TRUE(at.has_value()) << "never laid out";
            // The step button is held, not clicked: its Left_Click reads the pressed state
            // every frame.
            const bool heldControl = o->getComponent<Left_Click>() != nullptr;
            EXPECT_TRUE(!button->onClick.empty() || button->listenerCount() > 0 || heldControl)
                << "nothing handles it";

            const std::string name = o->name();  // the handler may load another scene
            bool clicked = false;
            button->addListener([&clicked] { clicked = true; });
            const std::size_t logBefore = Log::lines().size();
            pressPointer(Input::state(), *at);
            world.step();
            releasePointer(Input::state());
            world.step(2);
            EXPECT_TRUE(clicked) << "the press at (" << at->x << ", " << at->y
                                 << ") did not reach it";
            // A binding whose target, component or method is missing says so in the log.
            const auto& lines = Log::lines();
            for (std::size_t i = logBefore; i < lines.size(); ++i)
                EXPECT_EQ(lines[i].find("button '" + name + "'"), std::string::npos) << lines[i];
        }
    }
}

}  // namespace
