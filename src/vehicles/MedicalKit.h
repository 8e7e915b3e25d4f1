#pragma once
// A health pickup: the player collects it by touching it or by shooting it.
#include "platform/core/Behaviour.h"

#include <string>

class MedicalKit : public Behaviour {
public:
    std::string playerTag = "Player";

    template <class V>
    void describe(V& v) {
        v("playerTag", playerTag);
    }

    // Heals the player by 10, never above full health.
    static void MedicalKitFound();

protected:
    void onTriggerEnter(Collider& other) override;
};
