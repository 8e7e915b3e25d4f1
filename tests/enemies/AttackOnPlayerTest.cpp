// Melee contact: a living soldier reached by the player ends the mission; a dead one does not.
#include "EnemyTestSupport.h"

#include "enemies/AttackOnPlayer.h"
#include "platform/gui/GuiTestKit.h"
#include "platform/kits/FirstPerson.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/render/Texture.h"

namespace enemytest {
namespace {

// Lets a test hand the contact handler a collider directly.
class ContactProbe : public AttackOnPlayer {
public:
    using AttackOnPlayer::onTriggerEnter;
};

// Sets an armed player ten units from the origin, where makeSoldier puts its soldiers. A test then
// causes contact by moving the player into the soldier's trigger sphere, or by calling the handler
// directly.
class MeleeTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        // The picture is static and outlives each component, so it is cleared both before and
        // after a test.
        AttackOnPlayer::killScreenEffect = nullptr;
        playerObject = &world.spawn("Player");
        playerObject->setTag("Player");
        playerObject->transform().setPosition({0, 0, 10});
        playerObject->addComponent<BoxCollider>().size = {0.6f, 1.8f, 0.6f};
        gunObject = &world.spawn("Rifle", &playerObject->transform());
        holder = &playerObject->addComponent<WeaponHolder>();
        holder->guns.push_back(gunObject);
    }
    void TearDown() override { AttackOnPlayer::killScreenEffect = nullptr; }

    // Builds a patrolling soldier at the origin whose melee component is T, so a test can
    // substitute ContactProbe. It repoints the fixture's soldier, status, anim, body and patrol at
    // the new one. Clips are registered with the Animation first, because the list is moved into
    // attackAnimation at the end.
    template <class T = AttackOnPlayer>
    T& makeSoldier(std::vector<std::shared_ptr<AnimationClip>> clips) {
        soldier = &world.spawn("Soldier");
        // A quarter turn, so he does not already face the spot where the player will arrive.
        soldier->transform().setEulerAngles({0, 90, 0});
        status = &soldier->addComponent<Status>();
        anim = &soldier->addComponent<Animation>();
        for (const auto& c : clips)
            anim->addClip(c);
        anim->addClip(clip("walk"));
        body = &soldier->addComponent<Rigidbody>();
        body->isKinematic = true;
        auto& reach = soldier->addComponent<SphereCollider>();
        reach.isTrigger = true;
        reach.radius = 1;
        Transform& waypoint = world.spawn("Waypoint").transform();
        // The patrol leads away from the player, and at 0.5 speed a few frames hardly move him
        // from the origin.
        waypoint.setPosition({0, 0, -30});
        patrol = &soldier->addComponent<PatrolBehavior>();
        patrol->walkPoints = {&waypoint};
        patrol->status = status;
        patrol->patrolWalkSpeed = 0.5f;
        auto& melee = soldier->addComponent<T>();
        melee.patrolBehavior = patrol;
        melee.status = status;
        melee.attackAnimation = std::move(clips);
        return melee;
    }

    SceneObject* playerObject = nullptr;
    SceneObject* gunObject = nullptr;
    WeaponHolder* holder = nullptr;
    // This and the four pointers below belong to the latest soldier. They dangle once he is
    // destroyed, until makeSoldier sets them again.
    SceneObject* soldier = nullptr;
    Status* status = nullptr;
    Animation* anim = nullptr;
    Rigidbody* body = nullptr;
    PatrolBehavior* patrol = nullptr;
};

TEST_F(MeleeTest, PlayerWalkingIntoALivingSoldierLosesTheMission) {
    struct Case {
        const char* name;
        int hp;
        const char* tag;
        bool attacks;
    };
    const Case cases[] = {
        {"living soldier on patrol", 100, "Player", true},
        {"dead soldier", 0, "Player", false},
        {"something else walks in", 100, "Enemy", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An attack sets the game-over flag and switches the gun off, and both outlast the
        // soldier, so each case restores them. The player also goes back out of reach before the
        // next soldier appears.
        Global::isGameOver = false;
        gunObject->setActive(true);
        playerObject->setTag(c.tag);
        playerObject->transform().setPosition({0, 0, 10});
        AttackOnPlayer& melee = makeSoldier({clip("strike")});
        frame();
        EXPECT_EQ(melee.gunHanddler.get(), holder);
        EXPECT_EQ(melee.scriptAttackOnPlayer.get(), &melee);
        status->hp = c.hp;
        AttackOnPlayer::killScreenEffect = Texture::fromPixels(1, 1, {90, 0, 0, 255});
        // Cleared so that a frozen rotation afterwards can only come from the contact.
        body->constraints = RigidbodyConstraints::None;

        // The player's centre is about 1.3 from the soldier, outside the radius of 1. The box
        // reaches 0.3 sideways and 0.9 down, so its nearest point is (0.6, 0, 0.2), about 0.63
        // away, and the two overlap.
        playerObject->transform().setPosition({0.9f, 0.8f, 0.5f});  // within reach, up and aside
        frame();
        // The frame before this one makes the contact; this one supplies the quads drawn once it
        // has been handled.
        const auto& drawn = frame();
        EXPECT_EQ(Global::isGameOver, c.attacks);
        EXPECT_EQ(melee.showKillScreenEffect, c.attacks);
        EXPECT_EQ(patrol->enabled(), !c.attacks);
        EXPECT_EQ(gunObject->activeSelf(), !c.attacks);
        EXPECT_EQ(body->freezeRotation(), c.attacks);
        EXPECT_EQ(anim->isPlaying("strike"), c.attacks);
        bool picture = false;
        for (const guitest::Quad& q : drawn) {
            // Both must match: the kill picture itself, and bounds that fill the whole 1280 by 720
            // window.
            picture |= q.texture == AttackOnPlayer::killScreenEffect.get() &&
                       q.bounds == Rect(0, 0, 1280, 720);
        }
        EXPECT_EQ(picture, c.attacks);
        if (c.attacks) {
            // Faces the player, height included.
            const Vector3 toPlayer =
                (playerObject->transform().position() - soldier->transform().position())
                    .normalized();
            EXPECT_LT(Vector3::distance(soldier->transform().forward(), toPlayer), 0.05f);
        }
        // The extra frame lets the destruction finish, so the old soldier plays no part in the
        // next case.
        destroy(*soldier);
        frame();
    }
}

// A missing picture must not hold up the rest: the flag is still raised and the mission still
// lost, only no quad fills the window.
TEST_F(MeleeTest, KillPictureIsSkippedWhenThereIsNone) {
    AttackOnPlayer& melee = makeSoldier({clip("strike")});
    frame();
    EXPECT_EQ(AttackOnPlayer::killScreenEffect, nullptr);  // no such resource loaded here
    playerObject->transform().setPosition({0, 0, 0.5f});
    frame();
    EXPECT_TRUE(melee.showKillScreenEffect);
    EXPECT_TRUE(Global::isGameOver);
    for (const guitest::Quad& q : frame())
        EXPECT_NE(q.bounds, Rect(0, 0, 1280, 720));
}

// With several clips the choice stops short of the last: from a, b and c only a or b is played. A
// single clip is still used.
TEST_F(MeleeTest, LastOfSeveralMeleeClipsIsNeverChosen) {
    struct Case {
        std::vector<const char*> clips;
        std::set<std::string> chosen;
    };
    const Case cases[] = {
        {{"only"}, {"only"}},
        {{"a", "b", "c"}, {"a", "b"}},
    };
    auto& contact = playerObject->getComponent<BoxCollider>()->gameObject();
    for (const Case& c : cases) {
        std::set<std::string> seen;
        // The choice varies between soldiers, so 40 are tried per case to make it very unlikely
        // that an allowed clip goes unseen.
        for (int i = 0; i < 40; ++i) {
            std::vector<std::shared_ptr<AnimationClip>> clips;
            for (const char* n : c.clips)
                clips.push_back(clip(n));
            auto& melee = makeSoldier<ContactProbe>(clips);
            frame();
            // The player stays ten units away; calling the handler directly leaves overlap
            // detection out of it.
            melee.onTriggerEnter(*contact.getComponent<BoxCollider>());
            for (const char* n : c.clips) {
                if (anim->isPlaying(n)) seen.insert(n);
            }
            destroy(*soldier);
            frame();
        }
        // Set equality checks both ways: every allowed clip turned up, and the last one never did.
        EXPECT_EQ(seen, c.chosen);
    }
}

}  // namespace
}  // namespace enemytest
