/*
 * Ends the mission when the target comes within a soldier's reach. onStart takes the trigger
 * sphere out of physics and keeps it as a measure; update tests it against the target's collider
 * each frame and calls onTriggerEnter itself on the first frame of contact. That handler sets the
 * shared game-over flag, stages the strike and raises showKillScreenEffect, which onGui reads to
 * draw the picture.
 */
#include "enemies/AttackOnPlayer.h"

#include "combat/Status.h"
#include "enemies/PatrolBehavior.h"
#include "platform/animation/Animation.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentLookups.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"

#include <algorithm>
#include <cmath>

void AttackOnPlayer::onStart() {
    scriptAttackOnPlayer = this;
    killScreenEffect = AssetLibrary::find<Texture>("kill-screen-effect");
    if (SceneObject* player = SceneObject::find("Player"))
        gunHanddler = player->getComponent<WeaponHolder>();
    if (auto* sphere = getComponent<SphereCollider>(); sphere && sphere->isTrigger) {
        reach_ = sphere;
        // Disabled, the sphere still supplies its center and radius to update. Without a trigger
        // sphere reach_ stays empty and update does nothing.
        sphere->setEnabled(false);
    }
}

void AttackOnPlayer::update() {
    SphereCollider* sphere = reach_.get();
    if (!sphere) return;
    Collider* target = target_.get();
    // The collider is cached and looked up again only once it is gone or has changed its tag.
    if (!target || target->tag() != targetTag) {
        target = nullptr;
        if (SceneObject* found = SceneObject::findWithTag(targetTag))
            target = found->getComponent<Collider>();
        target_ = target;
    }
    bool touching = false;
    if (target && target->enabled() && target->gameObject().activeInHierarchy()) {
        const Transform& t = transform();
        const Vector3 s = t.lossyScale();
        // The largest axis counts: radius 0.5 under scale (1, 2, 1) reaches 1.0.
        const float scale = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
        RaycastHit hit;
        touching = target->sphereCast(t.transformPoint(sphere->center), t.forward(),
                                      sphere->radius * scale, hit, 0);
    }
    // Staying in contact does not strike again; the target has to leave first, and being disabled
    // counts as leaving.
    const bool entered = touching && !inReach_;
    inReach_ = touching;
    if (entered) onTriggerEnter(*target);
}

void AttackOnPlayer::onTriggerEnter(Collider& other) {
    // A soldier with no status linked is treated as living.
    if (Status* s = status.get(); s && s->hp < 1) return;
    if (other.tag() != targetTag) return;

    if (PatrolBehavior* patrol = patrolBehavior.get()) patrol->setEnabled(false);
    // Also keeps EnemyAIController from opening fire, since it takes a disabled patrol as its cue
    // to attack.
    Global::isGameOver = true;
    transform().setForward(other.transform().position() - transform().position());

    if (!attackAnimation.empty()) {
        // The last clip of several is never drawn; a single clip still plays.
        const int count = static_cast<int>(attackAnimation.size());
        // Three clips draw index 0 or 1; for one clip the max keeps the range at 0 to 1, which
        // yields 0.
        const auto& picked = attackAnimation[Random::range(0, std::max(count - 1, 1))];
        if (auto* anim = getComponent<Animation>(); anim && picked)
            anim->crossFade(picked->name, 0.2f, PlayMode::StopAll);
    }

    showKillScreenEffect = true;
    if (WeaponHolder* holder = gunHanddler.get()) holder->hideAll();
    if (auto* body = getComponent<Rigidbody>()) body->setFreezeRotation(true);
}

void AttackOnPlayer::onGui() {
    if (!showKillScreenEffect || !killScreenEffect) return;
    gui::drawTexture(
        Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
        killScreenEffect);
}

REGISTER_COMPONENT(AttackOnPlayer);
// The melee hide-all puts away the guns of the player proper, found by this name (the
// region scenes' opening shot has a sentry but no player).
CONTENT_LOOKUP_SOMEWHERE(AttackOnPlayer, "Player", WeaponHolder);
