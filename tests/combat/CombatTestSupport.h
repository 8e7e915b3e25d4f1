#pragma once
// A body with a Status in a headless world, and the kill counters put back after each test.
#include "combat/Status.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

inline std::shared_ptr<AnimationClip> clip(std::string name, float length = 1) {
    return std::make_shared<AnimationClip>(std::move(name), length);
}

inline std::shared_ptr<AudioClip> sound(std::string name) {
    // A thousand zero samples, so the clip is silent.
    return AudioClip::fromSamples(std::move(name), std::vector<float>(1000), 1, 1000);
}

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        body = &world.spawn("Soldier");
        body->setTag("Enemy");
        status = &body->addComponent<Status>();
        bodyRef = body;
    }
    void TearDown() override {
        Status::OnDead.unsubscribe(deadToken);
    }
    // Records every OnDead raise.
    struct Death {
        Vector3 position;
        std::string tag;
        SceneObject* root;
    };
    void recordDeaths() {
        deadToken = Status::OnDead.subscribe([this](Vector3 p, std::string t, SceneObject* r) {
            deaths.push_back({p, std::move(t), r});
        });
    }
    int countNamed(const std::string& name) { return world.countNamed(name); }

    TestWorld world;
    SceneObject* body = nullptr;
    Status* status = nullptr;
    Ref<SceneObject> bodyRef;  // reads empty once the body is destroyed
    EventToken deadToken;
    std::vector<Death> deaths;
};
