#pragma once
// The air-combat mission's score and kill count, and its game over.
#include "platform/core/Behaviour.h"

class GameManagerCorvane : public Behaviour {
public:
    int Score = 0;
    int Killed = 0;

    template <class V>
    void describe(V& v) {
        v("Score", Score);
        v("Killed", Killed);
    }

    void AddScore(int score);
    void GameOver();

protected:
    void onStart() override;
};
