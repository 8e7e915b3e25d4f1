/*
 * Draws the screen that Mode selects: flight, game over or paused. Escape moves from flight to
 * paused, the Resume button moves back, and GameManagerCorvane::GameOver sets the game-over mode
 * from outside. The screens also steer the game: they write the player's Active flag on each pass,
 * and the pause screen stops the clock. The player and its weapons are looked up again whenever
 * the player reference is empty.
 */
#include "aircombat/GameUICorvane.h"

#include "aircombat/DamageManagerCorvane.h"
#include "aircombat/GameManagerCorvane.h"
#include "aircombat/PlayerControllerCorvane.h"
#include "aircombat/WeaponControllerCorvane.h"
#include "aircombat/WeaponLauncherCorvane.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"

#include <cmath>
#include <string>

namespace {
GuiStyle labelStyle(int size, TextAnchor alignment) {
    // A copy, so the size and alignment set here do not alter the shared skin.
    GuiStyle style = gui::skin().label;
    style.fontSize = size;
    style.alignment = alignment;
    return style;
}

// "Pause" and "Game Over": the skin's "heading" style when it has one, else its label.
GuiStyle headingStyle() {
    const GuiStyle* heading = gui::skin().findStyle("heading");
    GuiStyle style = heading ? *heading : labelStyle(0, TextAnchor::MiddleCenter);
    style.alignment = TextAnchor::MiddleCenter;
    return style;
}

bool centredButton(float y, const char* text) {
    // Half of the 300 pixel width is taken off the screen's middle to centre the button.
    return gui::button(Rect(static_cast<float>(Screen::width() / 2 - 150), y, 300, 40),
                       GuiContent(text));
}
}  // namespace

void GameUICorvane::onStart() {
    game = findObjectOfType<GameManagerCorvane>();
    lookUp();
}

void GameUICorvane::lookUp() {
    play = findObjectOfType<PlayerControllerCorvane>();
    // The weapons are taken from the player's own object, and cleared when there is no player so
    // that no stale reference remains.
    weapon = play ? play->getComponent<WeaponControllerCorvane>() : nullptr;
}

void GameUICorvane::onGui() {
    // Set before any drawing, because the style helpers copy from the current skin.
    if (skin) gui::setSkin(skin);
    switch (Mode) {
        case 0: drawFlight(); break;
        case 1: drawGameOver(); break;
        case 2: drawPaused(); break;
        default: break;
    }
}

void GameUICorvane::drawFlight() {
    // Escape is read in this mode alone, so it cannot open the pause screen over the game-over
    // screen.
    if (Input::getKeyDown(KeyCode::Escape)) Mode = 2;  // shown from the next pass
    // Without a player nothing is drawn in this pass; a player found now appears from the next
    // one.
    if (!play) {
        lookUp();
        return;
    }
    GameManagerCorvane* g = game.get();
    if (!g) return;
    // Gives control back after a pause: Resume changes just Mode and the clock, and this line does
    // the rest on the next flight pass.
    play->Active = true;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const GuiStyle left = labelStyle(30, TextAnchor::UpperLeft);
    const GuiStyle right = labelStyle(30, TextAnchor::UpperRight);
    gui::label(Rect(20, 20, 200, 50), GuiContent("Kills " + std::to_string(g->Killed)), left);
    gui::label(Rect(20, 60, 200, 50), GuiContent("Score " + std::to_string(g->Score)), left);
    if (auto* armour = play->getComponent<DamageManagerCorvane>())
        gui::label(Rect(w - 220, 20, 200, 50), GuiContent("ARMOR " + std::to_string(armour->HP)),
                   right);

    const GuiStyle small = labelStyle(16, TextAnchor::UpperRight);
    if (WeaponControllerCorvane* guns = weapon.get()) {
        if (WeaponLauncherCorvane* current = guns->GetCurrentWeapon()) {
            if (current->Icon) gui::drawTexture(Rect(w - 100, h - 100, 80, 80), current->Icon);
            const Rect at(w - 230, h - 120, 200, 30);
            // ReloadingProcess counts down from 1, so 0.25 left shows as 75%. The percentage needs
            // an empty magazine; otherwise the round count is shown, and a weapon with
            // InfinityAmmo shows neither.
            if (current->Ammo < 1 && current->ReloadingProcess > 0 && !current->InfinityAmmo) {
                const int done =
                    static_cast<int>(std::floor((1 - current->ReloadingProcess) * 100));
                gui::label(at, GuiContent("Reloading " + std::to_string(done) + "%"), small);
            } else if (!current->InfinityAmmo) {
                gui::label(at, GuiContent(std::to_string(current->Ammo)), small);
            }
        }
    }
    gui::label(Rect(20, h - 50, 250, 30), GuiContent("R Mouse : Switch Guns C : Change Camera"),
               labelStyle(16, TextAnchor::UpperLeft));
}

void GameUICorvane::drawLogo() {
    if (const Texture* logo = Logo.get()) {
        const float lw = static_cast<float>(logo->width()), lh = static_cast<float>(logo->height());
        gui::drawTexture(Rect(static_cast<float>(Screen::width() / 2) - lw / 2,
                              static_cast<float>(Screen::height() / 2) - 150, lw, lh),
                         logo);
    }
}

void GameUICorvane::drawPaused() {
    // Repeated on each pass while paused, so the player stays inactive and the pointer stays free
    // for the buttons.
    if (play) play->Active = false;
    Input::setRelativeMouseMode(false);
    // The clock is global and stays stopped until something restarts it, so both buttons set the
    // scale back to 1; a new way out of this screen must do the same.
    Time::setTimeScale(0);
    const float w = static_cast<float>(Screen::width());
    const float h2 = static_cast<float>(Screen::height() / 2);
    gui::label(Rect(0, h2 + 10, w, 30), GuiContent("Pause"), headingStyle());
    drawLogo();
    if (centredButton(h2 + 50, "Resume")) {
        Mode = 0;
        Time::setTimeScale(1);
    }
    if (centredButton(h2 + 100, "Main menu")) {
        Time::setTimeScale(1);
        // Mode leaves the paused state too, so a further pass before the scene changes does not
        // stop the clock again.
        Mode = 0;
        SceneManager::loadScene("Mainmenu");
    }
}

void GameUICorvane::drawGameOver() {
    // Unlike the pause, the world keeps running behind this screen, so its buttons have no time
    // scale to restore.
    if (play) play->Active = false;
    Input::setRelativeMouseMode(false);
    const float w = static_cast<float>(Screen::width());
    const float h2 = static_cast<float>(Screen::height() / 2);
    gui::label(Rect(0, h2 + 10, w, 30), GuiContent("Game Over"), headingStyle());
    drawLogo();
    // Restarting means loading the active scene again; GameManagerCorvane::onStart then clears the
    // score, the kills and the shared flags.
    if (centredButton(h2 + 50, "Restart")) SceneManager::loadScene(SceneManager::activeSceneName());
    if (centredButton(h2 + 100, "Main menu")) SceneManager::loadScene("Mainmenu");
}

REGISTER_COMPONENT(GameUICorvane);
