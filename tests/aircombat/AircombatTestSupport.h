#pragma once
// A headless world for the air-combat components: planes, targets and projectile templates
// built in code, the shared state put back after each test.
#include "aircombat/DamageCorvane.h"
#include "aircombat/DamageManagerCorvane.h"
#include "aircombat/FlightSystemCorvane.h"
#include "platform/core/Engine.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "state/GamePlay.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

class AircombatTest : public ::testing::Test {
public:
    AircombatTest() { resetGlobals(); }
    ~AircombatTest() override { resetGlobals(); }

    static void resetGlobals() {
        Global::isPause = Global::isGameOver = Global::isSuccess = false;
        Global::isGameStarted = true;
        Global::playerHealth = 100;
        Global::playerHealthDecRatio = 0.5f;
        GamePlay::alphaHited = 0;
    }

    // A rigid body that ignores gravity, with a box collider.
    SceneObject& body(const std::string& name, Vector3 at, const std::string& tag = "Untagged",
                      Vector3 size = {2, 2, 2}) {
        SceneObject& o = world.spawn(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<Rigidbody>().useGravity = false;
        o.addComponent<BoxCollider>().size = size;
        return o;
    }

    // A target with hit points.
    DamageManagerCorvane& target(const std::string& name, Vector3 at, int hp,
                                 const std::string& tag = "Enemy") {
        SceneObject& o = body(name, at, tag, {6, 6, 6});
        auto& manager = o.addComponent<DamageManagerCorvane>();
        manager.HP = hp;
        return manager;
    }

    // An inactive holder for templates, so they take no part in the scene.
    SceneObject& templates() {
        if (!holder_) {
            holder_ = &world.spawn("Templates");
            holder_->setActive(false);
        }
        return *holder_;
    }

    TestWorld world;

private:
    SceneObject* holder_ = nullptr;
};
