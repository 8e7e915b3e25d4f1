#pragma once
// Spawners of the air-combat module. EnemySpawnerCorvane keeps a number of tagged enemies
// alive around itself, one clone every few seconds; SpawnerCorvane is a frame-counted one
// that drops clones of one template from 20 units up, each with a random width.
#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

class EnemySpawnerCorvane : public Behaviour {
public:
    bool Enabled = true;
    std::vector<Ref<SceneObject>> Objectman;
    float timeSpawn = 3;
    int enemyCount = 10;
    int radius = 10;
    std::string Tag = "Enemy";
    float timetemp = 0;
    int indexSpawn = 0;

    template <class V>
    void describe(V& v) {
        v("Enabled", Enabled);
        v("Objectman", Objectman);
        v("timeSpawn", timeSpawn);
        v("enemyCount", enemyCount);
        v("radius", radius);
        v("Tag", Tag);
        v("timetemp", timetemp);
        v("indexSpawn", indexSpawn);
    }

protected:
    void onStart() override;
    void update() override;
};

// Its settings come from content: the scene sets the template, the frames between spawns, the
// count to keep and the spawn square.
class SpawnerCorvane : public Behaviour {
public:
    Ref<SceneObject> Objectman;
    float timeSpawn = 0;
    int timeSpawnMax = 0;
    float enemyCount = 0;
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
