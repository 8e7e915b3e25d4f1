/*
 * Steps an enemy through its chase and through death, reading its fields and position between
 * frames. The setup puts the animation and the Enemy on the body from the base fixture, so the
 * base setup has to run first. The tests then compare one frame with the next.
 */
#include "CombatTestSupport.h"

#include "combat/Enemy.h"

namespace {

class EnemyTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        anim = &body->addComponent<Animation>();
        anim->addClip(clip("run", 1));
        anim->addClip(clip("idle", 1));
        // At height 2 a target or a move that fell back to height 0 would show; both are checked
        // against 2.
        body->transform().setPosition({0, 2, 0});
        enemy = &body->addComponent<Enemy>();
        enemy->Myself = &body->transform();
    }
    Animation* anim = nullptr;
    Enemy* enemy = nullptr;
};

TEST_F(EnemyTest, RunsTowardItsTargetOnItsOwnLevel) {
    world.step();
    EXPECT_EQ(enemy->status.get(), status);  // taken from its own object
    EXPECT_TRUE(anim->isPlaying("run"));
    ASSERT_GE(enemy->timethink, 100);
    ASSERT_LT(enemy->timethink, 500);
    const int think = enemy->timethink;
    const Vector3 target = enemy->targetPosition;
    EXPECT_FLOAT_EQ(target.y, 2);

    const Vector3 before = body->transform().position();
    world.step();
    // The countdown loses one per frame, and the target must not change while it runs.
    EXPECT_EQ(enemy->timethink, think - 1);
    EXPECT_EQ(enemy->targetPosition, target);
    const Vector3 after = body->transform().position();
    EXPECT_NEAR(Vector3::distance(before, after), enemy->Speed * TestWorld::kFrame, 1e-4f);
    EXPECT_LT(Vector3::distance(after, target), Vector3::distance(before, target));
    EXPECT_FLOAT_EQ(after.y, 2);

    world.step(50);  // turning toward the target
    const Vector3 toTarget = (target - body->transform().position()).normalized();
    EXPECT_GT(Vector3::dot(body->transform().forward(), toTarget), 0.95f);
}

TEST_F(EnemyTest, StandsStillWhenDead) {
    world.step();
    status->ApplyDamage(100, {}, "hit_body", {});
    // Idle is started after the kill, so a chase that still ran would replace it with the run
    // clip.
    anim->play("idle");
    const Vector3 at = body->transform().position();
    world.step(10);
    EXPECT_EQ(body->transform().position(), at);
    EXPECT_TRUE(anim->isPlaying("idle"));
}

}  // namespace
