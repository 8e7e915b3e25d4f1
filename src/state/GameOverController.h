#pragma once
// Titles the game-over screen: out of fuel, or plainly lost.
#include "platform/core/Behaviour.h"
#include "platform/gui/UiGraphics.h"

class GameOverController : public Behaviour {
public:
    Ref<ui::Text> gameOverText;

    template <class V>
    void describe(V& v) {
        v("gameOverText", gameOverText);
    }

protected:
    void onCreate() override;
};
