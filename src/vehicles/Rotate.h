#pragma once
// A cinematic bullet: flies straight ahead in slow motion, slows down further as it closes on
// its enemy, and puts time back to normal when it strikes or its flight ends.
#include "combat/ActionBullet.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

class Rotate : public Behaviour {
public:
    Ref<ActionBullet> Stop_Bullet;
    bool Stop = false;
    int Speed = 10;
    float Distance = 0;
    Ref<SceneObject> Bullet_Deactive;
    Ref<SceneObject> Opponent;
    Ref<SceneObject> Enemy_Where_Looking;

    template <class V>
    void describe(V& v) {
        v("Stop_Bullet", Stop_Bullet);
        v("Stop", Stop);
        v("Speed", Speed);
        v("Distance", Distance);
        v("Bullet_Deactive", Bullet_Deactive);
        v("Opponent", Opponent);
        v("Enemy_Where_Looking", Enemy_Where_Looking);
    }

    // Waits sec seconds of game time, then brings normal time back and removes the bullet.
    Routine Wait(float sec);

protected:
    void onCreate() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onDestroy() override;

private:
    void restoreTime();
};
