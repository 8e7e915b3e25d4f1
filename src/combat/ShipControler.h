#pragma once
// A ship that goes down once every enemy aboard is gone: the kill is booked under its tag, it
// stops being carried and sinks, and its removal is announced by its id.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

#include <string>
#include <vector>

class Rigidbody;
class Status;

class ShipControler : public Behaviour {
public:
    using DestroyAction = Event<std::string>;

    std::string ShipTag = "Ship";
    Ref<Status> status;
    std::vector<Ref<Rigidbody>> boatEnemy;  // an entry reads empty once its enemy is destroyed
    bool isFirstCycleOfDead = true;
    std::string id;
    static inline DestroyAction OnDestroyed;
    bool isAnyEnemyAlive = false;

    template <class V>
    void describe(V& v) {
        v("ShipTag", ShipTag);
        v("status", status);
        v("boatEnemy", boatEnemy);
        v("isFirstCycleOfDead", isFirstCycleOfDead);
        v("id", id);
        v("isAnyEnemyAlive", isAnyEnemyAlive);
    }

    void IsAnyShipEnemyAlive();

protected:
    void onStart() override;
    void update() override;
    void onDestroy() override;
};
