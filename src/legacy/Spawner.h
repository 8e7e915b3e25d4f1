#pragma once
// Keeps targets coming: every few frames, while fewer than enemyCount objects are tagged
// "Enemy", it drops a randomly sized copy of its template from above a random point near it.
#include "platform/core/Behaviour.h"

class Spawner : public Behaviour {
public:
    Ref<Transform> Objectman;
    int timeSpawn = 0;
    int timeSpawnMax = 0;
    int enemyCount = 0;
    int radiun = 0;

    template <class V>
    void describe(V& v) {
        v("Objectman", Objectman);
        v("timeSpawn", timeSpawn);
        v("timeSpawnMax", timeSpawnMax);
        v("enemyCount", enemyCount);
        v("radiun", radiun);
    }

protected:
    void onStart() override;
    void update() override;
};
