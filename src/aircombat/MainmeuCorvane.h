#pragma once
// The air-combat title screen: the logo and a button per mission. Escape goes back to the
// main game.
#include "platform/core/Behaviour.h"
#include "platform/gui/GuiStyle.h"
#include "platform/render/Texture.h"

#include <memory>

class MainmeuCorvane : public Behaviour {
public:
    std::shared_ptr<GuiSkin> skin;
    std::shared_ptr<Texture> Logo;

    template <class V>
    void describe(V& v) {
        v("skin", skin);
        v("Logo", Logo);
    }

protected:
    void onStart() override;
    void update() override;
    void onGui() override;
};
