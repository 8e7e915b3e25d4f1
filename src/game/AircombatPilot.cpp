#include "game/AircombatPilot.h"

#include "aircombat/FlightSystemCorvane.h"
#include "aircombat/GameUICorvane.h"
#include "aircombat/MainmeuCorvane.h"
#include "aircombat/PlayerControllerCorvane.h"
#include "aircombat/WeaponControllerCorvane.h"
#include "aircombat/WeaponLauncherCorvane.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRange = 2500;         // farthest enemy it goes for
constexpr float kFireCone = 2.5f;      // degrees off the nose that still count as on target
constexpr float kFireMiss = 7;         // or metres off at the enemy, when near
constexpr float kMetresPerDegree = 4;  // what an enemy off the nose costs in the choice
constexpr float kMissileMin = 450;     // closer than this the cannon does it
constexpr float kMissileCone = 25;     // degrees off the nose for a missile attempt
constexpr float kFireRange = 950;      // the cannon's reach
constexpr float kRoundSpeed = 380;     // for the lead
constexpr float kFloor = 140;          // below this it climbs
constexpr float kLookAhead = 3.5f;     // seconds of flight checked for hills
constexpr float kMaxBank = 70;         // degrees, when fine-tracking
constexpr float kFineCone = 4;         // degrees off the nose tracked finely
constexpr float kPushCone = 30;        // within this a line below is reached by pushing
// The player's controller reads mouse travel into a virtual stick; the bot works the same sum
// backwards to know how far to move the mouse.
constexpr float kAxisPerPixel = 0.1f;

float signedAngleDeg(float y, float x) {
    return std::atan2(y, x) * Mathf::Rad2Deg;
}

// The enemy easiest to get at: near, and the nearer the nose the better (turning round for
// one behind costs as much as flying a few hundred metres).
SceneObject* nearestEnemy(const Vector3& from, const Vector3& forward) {
    SceneObject* best = nullptr;
    float bestScore = 3 * kRange;
    for (SceneObject* o : SceneObject::findGameObjectsWithTag("Enemy")) {
        const Vector3 to = o->transform().position() - from;
        float d = to.magnitude() + Vector3::angle(forward, to) * kMetresPerDegree;
        // Planes first, they shoot back; a ground target only when no plane is about.
        if (!o->getComponent<FlightSystemCorvane>()) d += kRange;
        if (d < bestScore) {
            bestScore = d;
            best = o;
        }
    }
    return best;
}

}  // namespace

void AircombatPilot::release(InputState& input) {
    if (fireHeld_) input.mouseButton(0, false);
    if (switchHeld_) input.mouseButton(1, false);
    if (tapHeld_) input.touchUp(7, 0, 0);
    fireHeld_ = tapHeld_ = switchHeld_ = false;
}

namespace {
bool hasLoadedSeeker(const WeaponControllerCorvane& guns) {
    for (const auto& entry : guns.WeaponLists) {
        const WeaponLauncherCorvane* l = entry.get();
        if (l && l->Seeker && (l->Ammo > 0 || l->InfinityAmmo)) return true;
    }
    return false;
}
}  // namespace

bool AircombatPilot::feed(InputState& input, float dt, bool demo) {
    now_ += dt;
    if (tapHeld_) {
        input.touchUp(7, 0, 0);
        tapHeld_ = false;
    }
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    auto tapAt = [&](float x, float y, const char* what) {
        if (now_ < nextPress_) return;
        input.touchDown(7, x, y);  // window pixels from the top-left
        tapHeld_ = true;
        nextPress_ = now_ + 1.0f;
        Log::info("autoplay: presses {}", what);
    };

    if (findObjectOfType<MainmeuCorvane>()) {
        if (demo) tapAt(w / 2, h / 2 + 70, "Classic");
        return true;
    }
    auto* pc = findObjectOfType<PlayerControllerCorvane>();
    auto* ui = findObjectOfType<GameUICorvane>();
    if (!pc) {
        if (ui && ui->Mode == 1 && demo) tapAt(w / 2, h / 2 + 70, "Restart");
        return ui != nullptr;
    }
    auto* f = pc->getComponent<FlightSystemCorvane>();
    if (!f || !pc->Active || (ui && ui->Mode != 0)) {
        release(input);
        return true;
    }

    const Transform& t = pc->transform();
    const Vector3 here = t.position();
    const Vector3 fwd = t.forward();
    const Vector3 velocity = f->getComponent<Rigidbody>() ? f->getComponent<Rigidbody>()->velocity()
                                                          : fwd * 80.0f;
    Vector3 want = fwd;
    SceneObject* enemy = nearestEnemy(here, fwd);
    Vector3 aim;
    if (enemy) {
        aim = enemy->transform().position();
        if (auto* body = enemy->getComponent<Rigidbody>()) {
            const float lead = Vector3::distance(aim, here) / kRoundSpeed;
            aim = aim + body->velocity() * lead;
        }
        want = (aim - here).normalized();
    } else {
        want = (Vector3(0, 250, 600) - here).normalized();  // back over the battle
    }
    // Out of the ground and the hills: climb when low or when something is in the way ahead.
    const float ahead = velocity.magnitude() * kLookAhead;
    RaycastHit hit;
    const bool blocked = Physics::raycast(here + fwd * 10.0f, velocity.normalized(), hit, ahead) &&
                         hit.collider && hit.collider->compareTag("Scene");
    const bool diving = fwd.y < -0.3f && here.y < kFloor + 120;
    if (here.y < kFloor || blocked || diving) {
        want = Vector3(fwd.x, 0, fwd.z).normalized() + Vector3(0, blocked ? 1.2f : 0.7f, 0);
        want = want.normalized();
        ++climbs;
    }

    // Far off the nose: roll the wanted line into the lift plane (overhead, or underfoot when
    // it is close ahead and below) and pull or push onto it, as a pilot turns hard. Close to
    // the nose: bank a little towards it and nudge the pitch, so the sight settles.
    const Vector3 local = t.inverseTransformDirection(want);
    const float side = signedAngleDeg(local.x, local.z);
    const float up = signedAngleDeg(local.y, std::sqrt(local.x * local.x + local.z * local.z));
    const float off = Vector3::angle(fwd, want);
    float liftRoll = signedAngleDeg(local.x, local.y);  // 0: straight overhead
    const bool mayPush = off < kPushCone;
    if (mayPush && liftRoll > 90) liftRoll -= 180;
    if (mayPush && liftRoll < -90) liftRoll += 180;
    float pull = signedAngleDeg(local.y, local.z);
    if (!mayPush) pull = std::max(pull, 0.0f);
    const float aligned = std::max(0.0f, std::cos(liftRoll * Mathf::Deg2Rad));
    const float coarseRoll = Mathf::clamp(liftRoll * 0.05f, -3.0f, 3.0f);
    const float coarsePitch = Mathf::clamp(-pull * 0.06f, -2.0f, 2.0f) * aligned;
    const float bank = std::asin(Mathf::clamp(-t.right().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float wantBank = Mathf::clamp(side * 1.2f, -kMaxBank, kMaxBank);
    const float fineRoll = Mathf::clamp((wantBank - bank) * 0.04f, -3.0f, 3.0f);
    const float finePitch = Mathf::clamp(-up * 0.06f, -2.0f, 2.0f);
    const float k = Mathf::clamp((off - kFineCone) / kFineCone, 0.0f, 1.0f);
    // Rates the flight model should reach (degrees per step), and the stick that gets there
    // soonest given how the model eases its rates.
    const float rollRate = fineRoll + (coarseRoll - fineRoll) * k;
    const float pitchRate = finePitch + (coarsePitch - finePitch) * k;
    const float gain = pc->AccelerationSensitivity * 0.7f;
    Vector2 stick(Mathf::clamp((rollRate + (rollRate - f->roll) * 4) / (f->SpeedRoll * gain), -1.0f, 1.0f),
                  Mathf::clamp((pitchRate + (pitchRate - f->pitch) * 4) / (f->SpeedPitch * gain), -1.0f, 1.0f));
    const Vector2 now = pc->desktopStick();
    const Vector2 move = (stick - now) / (PlayerControllerCorvane::kMouseGain * kAxisPerPixel);
    input.mouseMoveBy(move.x, -move.y);

    // A plane ahead at missile range gets a missile, when there is one to fire: switch to the
    // seeker (the right button, as a player does) and let go once it has locked. Anything else
    // gets the cannon.
    const float range = Vector3::distance(aim, here);
    if (switchHeld_) {
        input.mouseButton(1, false);
        switchHeld_ = false;
    }
    WeaponControllerCorvane* guns = f->WeaponControl.get();
    const WeaponLauncherCorvane* current = guns ? guns->GetCurrentWeapon() : nullptr;
    const bool missileShot = enemy && guns && enemy->getComponent<FlightSystemCorvane>() &&
                             range > kMissileMin && Vector3::angle(fwd, aim - here) < kMissileCone &&
                             hasLoadedSeeker(*guns);
    if (current && current->Seeker != missileShot && guns->WeaponLists.size() > 1 &&
        now_ >= nextSwitch_) {
        input.mouseButton(1, true);
        switchHeld_ = true;
        nextSwitch_ = now_ + 0.5f;
    }
    bool onTarget = false;
    if (current && current->Seeker) {
        onTarget = missileShot && current->target && current->target.get() == enemy;
    } else if (!missileShot) {  // with a missile shot coming, the cannon holds its fire
        // Fire while the nose holds the enemy within reach.
        const float cone = std::max(kFireCone, std::atan2(kFireMiss, range) * Mathf::Rad2Deg);
        onTarget = enemy && Vector3::angle(fwd, aim - here) < cone && range < kFireRange;
    }
    if (onTarget != fireHeld_) {
        input.mouseButton(0, onTarget);
        fireHeld_ = onTarget;
    }
    if (fireHeld_) ++fireFrames;
    return true;
}
