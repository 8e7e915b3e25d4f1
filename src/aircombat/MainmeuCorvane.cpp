/*
 * Shows the title screen and loads the scene the player picks. Entering it resets the clock and
 * the pointer, which a mission may have changed; after that the screen keeps no state and just
 * reacts to the back key and the buttons.
 */
#include "aircombat/MainmeuCorvane.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"

namespace {
// Where the back key leaves the module for: the main game's loader, which opens its menu.
constexpr const char* kMainGame = "GameLoader";
}

void MainmeuCorvane::onStart() {
    Time::setTimeScale(1);  // a mission left paused must not freeze the next one
    // Frees the pointer, which the buttons need.
    Input::setRelativeMouseMode(false);
}

void MainmeuCorvane::update() {
    if (Input::isBackPressed()) SceneManager::loadScene(kMainGame);
}

void MainmeuCorvane::onGui() {
    if (skin) gui::setSkin(skin);
    const float w2 = static_cast<float>(Screen::width() / 2);
    const float h2 = static_cast<float>(Screen::height() / 2);
    if (const Texture* logo = Logo.get()) {
        const float lw = static_cast<float>(logo->width()), lh = static_cast<float>(logo->height());
        gui::drawTexture(Rect(w2 - lw / 2, h2 - 150, lw, lh), logo);
    }
    // These strings are both the button captions and the scene names to load, so changing one
    // changes both.
    const char* missions[] = {"Classic", "Modern", "Invasion"};
    for (int i = 0; i < 3; ++i) {
        // Rows are 50 pixels apart and 40 high, starting 50, 100 and 150 below the middle.
        if (gui::button(Rect(w2 - 150, h2 + 50 + 50 * static_cast<float>(i), 300, 40),
                        GuiContent(missions[i])))
            SceneManager::loadScene(missions[i]);
    }
    // Copied so that centring this line leaves the skin's label alone.
    GuiStyle back = gui::skin().label;
    back.alignment = TextAnchor::MiddleCenter;
    gui::label(Rect(0, static_cast<float>(Screen::height()) - 40, static_cast<float>(Screen::width()), 30),
               GuiContent("Esc : Back to the main game"), back);
}

REGISTER_COMPONENT(MainmeuCorvane);
