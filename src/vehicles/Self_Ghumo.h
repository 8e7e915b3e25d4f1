#pragma once
// Spins its object about its own z axis by a fixed step every frame (faster at higher frame
// rates, as the pickups have always spun).
#include "platform/core/Behaviour.h"

class Self_Ghumo : public Behaviour {
public:
    template <class V>
    void describe(V&) {}

protected:
    void update() override;
};
