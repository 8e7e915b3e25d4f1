#pragma once
// A place in a vehicle for a rider placed elsewhere: the first object tagged riderTag is made a
// child of this transform, at its origin and facing its way. Its character controller gives way
// to a plain capsule of the same size, so the vehicle carries it rather than gravity pulling it
// out of the seat, and it can still be hit.
#include "platform/core/Behaviour.h"

#include <string>

class Seat : public Behaviour {
public:
    std::string riderTag = "Player";

    template <class V>
    void describe(V& v) {
        v("riderTag", riderTag);
    }

    SceneObject* rider() const { return rider_.get(); }

protected:
    void update() override;

private:
    void seat(SceneObject& rider);

    Ref<SceneObject> rider_;
};
