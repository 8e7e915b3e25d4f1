#pragma once
// Death hooks of a plane or target: the base does nothing; the player's ends the game, an
// enemy's scores for the player who shot it down. They run once, when the object's hit points
// run out.
#include "platform/core/Behaviour.h"

class FlightOnDeadCorvane : public Behaviour {
public:
    template <class V>
    void describe(V&) {}

    virtual void OnDead(SceneObject* killer);
};

class PlayerDeadCorvane : public FlightOnDeadCorvane {
public:
    template <class V>
    void describe(V&) {}

    void OnDead(SceneObject* killer) override;
};

class EnemyDeadCorvane : public FlightOnDeadCorvane {
public:
    int ScoreAdd = 250;

    template <class V>
    void describe(V& v) {
        v("ScoreAdd", ScoreAdd);
    }

    void OnDead(SceneObject* killer) override;
};
