/*
 * Builds small physics scenes and records the callbacks they produce. The spawn and add helpers
 * return references into the caller's TestWorld, so a test can go on configuring an object or
 * collider after creating it. A ContactLog is attached like any other component and turns contact
 * callbacks into strings, which tests compare in order against a Calls list, while near compares
 * vectors and prints both when they differ.
 */
#pragma once
// Scene builders and a contact recorder shared by the physics tests.
#include "support/TestWorld.h"

#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << std::setprecision(6) << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

// The tolerance bounds the length of the difference, not each component, and is inclusive.
inline ::testing::AssertionResult near(Vector3 a, Vector3 b, float tol) {
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

inline SceneObject& spawnAt(TestWorld& world, const std::string& name, Vector3 position,
                            Transform* parent = nullptr) {
    SceneObject& o = world.spawn(name, parent);
    // The position is in world space even under a parent, so it is set once the object has been
    // parented.
    o.transform().setPosition(position);
    return o;
}

inline BoxCollider& addBox(SceneObject& o, Vector3 size = {1, 1, 1}, bool trigger = false) {
    auto& box = o.addComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

// A static floor whose top face is at y = 0.
inline BoxCollider& spawnFloor(TestWorld& world, float halfWidth = 50) {
    return addBox(spawnAt(world, "floor", {0, -0.5f, 0}), {2 * halfWidth, 1, 2 * halfWidth});
}

// A closed unit cube as a triangle mesh (concave as far as the collider knows).
inline void setCubeMesh(MeshCollider& mesh) {
    std::vector<Vector3> v;
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z: vertex 5 (binary 101) is (0.5,
    // -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    mesh.setMesh(v, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
}

// Records every contact callback as "phase:other" plus the collisions themselves. A log that
// may be destroyed during the test also copies its calls into a sink that outlives it.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> calls;
    std::vector<Collision> collisions;
    bool logStay = true;
    std::vector<std::string>* sink = nullptr;

    // Searching backwards from position 0 can only match at the start, so this is a prefix test:
    // "cstay" drops "cstay:floor" and keeps "center:floor".
    std::vector<std::string> without(const std::string& phase) const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.rfind(phase, 0) != 0) out.push_back(c);
        }
        return out;
    }
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

protected:
    void onTriggerEnter(Collider& other) override { log("tenter:" + other.name()); }
    void onTriggerStay(Collider& other) override {
        if (logStay) log("tstay:" + other.name());
    }
    void onTriggerExit(Collider& other) override { log("texit:" + other.name()); }
    void onCollisionEnter(const Collision& c) override {
        log("center:" + c.collider->name());
        collisions.push_back(c);
    }
    void onCollisionStay(const Collision& c) override {
        // Stays are logged but not stored, so indexes into collisions count enters and exits only.
        if (logStay) log("cstay:" + c.collider->name());
    }
    void onCollisionExit(const Collision& c) override {
        log("cexit:" + c.collider->name());
        collisions.push_back(c);
    }

private:
    void log(std::string call) {
        // The sink must be served first, because the next statement moves the string away. Its
        // entries also start with this object's name, so several logs can share one sink.
        if (sink) sink->push_back(name() + " " + call);
        calls.push_back(std::move(call));
    }
};

using Calls = std::vector<std::string>;
