#pragma once
// The air-combat HUD: kills, score, armour, the weapon's icon and ammunition in flight; the
// pause screen (time stands still) and the game-over screen with their buttons.
#include "aircombat/GameManagerCorvane.h"
#include "aircombat/PlayerControllerCorvane.h"
#include "aircombat/WeaponControllerCorvane.h"
#include "platform/core/Behaviour.h"
#include "platform/gui/GuiStyle.h"
#include "platform/render/Texture.h"

#include <memory>


class GameUICorvane : public Behaviour {
public:
    std::shared_ptr<GuiSkin> skin;
    std::shared_ptr<Texture> Logo;
    int Mode = 0;
    Ref<GameManagerCorvane> game;
    Ref<PlayerControllerCorvane> play;
    Ref<WeaponControllerCorvane> weapon;

    template <class V>
    void describe(V& v) {
        v("skin", skin);
        v("Logo", Logo);
        v("Mode", Mode);
        v("game", game);
        v("play", play);
        v("weapon", weapon);
    }

protected:
    void onStart() override;
    void onGui() override;

private:
    void lookUp();
    void drawFlight();
    void drawPaused();
    void drawGameOver();
    void drawLogo();
};
