#pragma once
// A small soldier rig and clip builders shared by the animation tests.
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Messages.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Root "Soldier" with "Body" and "Body/LeftLeg" below it.
struct Rig {
    SceneObject& root;
    Transform& body;
    Transform& leg;

    explicit Rig(TestWorld& world)
        : root(world.spawn("Soldier")),
          body(world.spawn("Body", &root.transform()).transform()),
          leg(world.spawn("LeftLeg", &body).transform()) {}
};

// A clip moving "Body" along x from `from` to `to` over its length.
inline std::shared_ptr<AnimationClip> slideClip(std::string name, float from, float to,
                                                float length = 1, WrapMode mode = WrapMode::Once) {
    auto c = std::make_shared<AnimationClip>(std::move(name), length, mode);
    c->setCurve("Body", AnimatedProperty::PositionX,
                AnimationCurve::linear({{0, from}, {length, to}}));
    return c;
}

using Names = std::vector<std::string>;

// Records the events it receives, with the frame they arrived in.
struct EventSpy : Behaviour {
    std::vector<std::string> got;
    static inline std::vector<std::string> journal;  // outlives a spy its receiver destroyed
    void AnEvent(const std::string& name) {
        got.push_back(name + "@" + std::to_string(Time::frameCount()));
        journal.push_back(name);
    }
    void Count(int n) { got.push_back("count " + std::to_string(n)); }
    void Die() { gameObject().scene().destroy(gameObject()); }
    void Hide() { gameObject().setActive(false); }
};
