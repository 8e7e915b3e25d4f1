/*
 * Declares effect behaviours that are set up entirely through public fields. Each class hands
 * those fields, paired with their names, to a visitor in describe, so a new field needs a line
 * there for the visitor to see it. The engine callbacks are protected overrides and hold all the
 * behaviour.
 */
#pragma once
// The air-combat module's small effect components: blast push, debris burst, self-destruct
// timer, initial kick, repair pickup, fading light and constant spin.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <vector>

class ExplosionCorvane : public Behaviour {
public:
    // Whole numbers here, converted to float when the push is applied.
    int Force = 0;
    int Radius = 0;
    std::vector<std::shared_ptr<AudioClip>> Sounds;

    template <class V>
    void describe(V& v) {
        v("Force", Force);
        v("Radius", Radius);
        v("Sounds", Sounds);
    }

protected:
    void onStart() override;
};

class ExplosionObjectCorvane : public Behaviour {
public:
    // Limits for each axis, not a direction: 5 in x pushes a piece by anything from -5 to 5.
    Vector3 Force;
    Ref<SceneObject> Debris;
    int Num = 0;
    // The exact size, or the upper limit of the draw when RandomScale is set.
    int Scale = 20;
    std::vector<std::shared_ptr<AudioClip>> Sounds;
    float LifeTimeObject = 2;
    bool RandomScale = false;

    template <class V>
    void describe(V& v) {
        v("Force", Force);
        v("Debris", Debris);
        v("Num", Num);
        v("Scale", Scale);
        v("Sounds", Sounds);
        v("LifeTimeObject", LifeTimeObject);
        v("RandomScale", RandomScale);
    }

protected:
    void onStart() override;
};

class DeadTimeCorvane : public Behaviour {
public:
    float LifeTime = 3;

    template <class V>
    void describe(V& v) {
        v("LifeTime", LifeTime);
    }

protected:
    void onStart() override;
};

class AddForceCorvane : public Behaviour {
public:
    Vector3 Force;
    // When set, Force is read as limits for each axis; otherwise it is applied as it stands.
    bool RandomForce = false;
    Vector3 TurqueForce;
    bool RandomTurque = false;

    template <class V>
    void describe(V& v) {
        v("Force", Force);
        v("RandomForce", RandomForce);
        v("TurqueForce", TurqueForce);
        v("RandomTurque", RandomTurque);
    }

protected:
    void onStart() override;
};

class HealActiveCorvane : public Behaviour {
public:
    // Added to the current HP, so 60 becomes 160 at the default.
    int HPFill = 100;

    template <class V>
    void describe(V& v) {
        v("HPFill", HPFill);
    }

protected:
    void onTriggerEnter(Collider& other) override;
};

class FlashLightCorvane : public Behaviour {
public:
    float LightMult = 2;

    template <class V>
    void describe(V& v) {
        v("LightMult", LightMult);
    }

protected:
    void update() override;
};

class WheelCorvane : public Behaviour {
public:
    Vector3 Axis{1, 1, 1};

    template <class V>
    void describe(V& v) {
        v("Axis", Axis);
    }

protected:
    void fixedUpdate() override;
};
