#pragma once
// A fuel canister: refills the helicopter's tank when the helicopter touches it or the player
// shoots it. Dropped into the sea it stops falling and floats.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

#include <string>

class HeliFuel : public Behaviour {
public:
    std::string playerTag = "Player";

    template <class V>
    void describe(V& v) {
        v("playerTag", playerTag);
    }

    // Adds 10 to the tank, never above full.
    static void HeliFuelFound();
    // A parachute crate holds far more: 85, never above full.
    static void HeliFuelParachuteFound();

    // Destroy-by-tag listener: "HeliFuel" is a canister meeting water.
    void OnWater(const std::string& param);

protected:
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(Collider& other) override;

private:
    bool touchesDestroyingTag() const;

    EventToken waterToken_;
};
