#include "game/Autoplay.h"

#include "combat/AS_Bullet.h"
#include "combat/AS_Bullet_RL.h"
#include "combat/DamageControlar.h"
#include "combat/Gun.h"
#include "combat/Status.h"
#include "platform/app/UiDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/gui/UiControls.h"
#include "platform/input/InputState.h"
#include "platform/kits/FirstPerson.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/Ads.h"
#include "state/Global.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {
constexpr std::array<std::string_view, 4> kTargetTags = {"Enemy", "AirCraft", "Ship", "Heli"};
constexpr std::array<std::string_view, 5> kPickupTags = {
    "RewCoin", "RewHeliFuel", "RewMedicalKit", "MedicalKitParachute", "HeliFuelParachute"};
// Best first: a head kill pays most.
// A helicopter's hull counts as a zone too, last in preference.
constexpr std::array<std::string_view, 4> kZones = {"hit_head", "hit_body", "hit_leg", "Heli"};
constexpr const char* kAimCamera = "FPSCamera";

// Offers that pop up over the main menu and the result screens first (answered "not now": the
// bot opens no store page), then the result screens, then the way from the main menu into a
// mission.
constexpr std::array<std::string_view, 8> kMenuButtons = {
    "rate5StarsNotNowClicked", "btnNotNowRate", "btnNotNowShare", "btnNext",
    "btnGamOverRestart",       "btnStartGame",  "btnWeaponPlay",  "btnPlay"};

bool isZoneTag(std::string_view tag) {
    return std::find(kZones.begin(), kZones.end(), tag) != kZones.end();
}

int zoneRank(std::string_view tag) {
    for (std::size_t i = 0; i < kZones.size(); ++i)
        if (kZones[i] == tag) return static_cast<int>(i);
    return static_cast<int>(kZones.size());
}

bool under(const SceneObject& o, const SceneObject& root) {
    return &o == &root || o.transform().isChildOf(root.transform());
}

bool living(const SceneObject& target) {
    const auto* st = target.getComponent<Status>();
    return st && st->hp > 0;
}

// The root a hit-zone collider reports to: the nearest object above it with a Status.
SceneObject* targetOf(const SceneObject& zone) {
    for (const Transform* t = &zone.transform(); t; t = t->parent())
        if (t->gameObject().getComponent<Status>()) return &t->gameObject();
    return nullptr;
}

bool isTargetTag(std::string_view tag) {
    return std::find(kTargetTags.begin(), kTargetTags.end(), tag) != kTargetTags.end();
}

bool isPickupTag(std::string_view tag) {
    return std::find(kPickupTags.begin(), kPickupTags.end(), tag) != kPickupTags.end();
}

// The nearest hit along a ray that is not the player's own body. Triggers count only when they
// are something the bot shoots at (hit zones, pickups).
bool firstHit(Vector3 from, Vector3 dir, float range, const SceneObject& player, RaycastHit& out) {
    std::vector<RaycastHit> hits = Physics::raycastAll(from, dir, range);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (const RaycastHit& h : hits) {
        SceneObject* o = h.gameObject();
        if (!o || under(*o, player)) continue;
        if (h.collider->isTrigger && !isZoneTag(o->tag()) && !isPickupTag(o->tag())) {
            const Transform& r = o->transform().root();
            if (!isPickupTag(r.gameObject().tag())) continue;
        }
        out = h;
        return true;
    }
    return false;
}

float yawOf(Vector3 d) {
    return std::atan2(d.x, d.z) * Mathf::Rad2Deg;
}

float pitchOf(Vector3 d) {
    return std::asin(Mathf::clamp(d.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// The drawing cameras are a short list; the scene's objects are not.
Camera* findAimCamera() {
    for (Camera* c : Camera::allCameras()) {
        if (c->name() == kAimCamera) return c;
    }
    return nullptr;
}

// How fast the gun's rounds leave the muzzle, for leading a moving target.
float muzzleSpeed(const Gun* gun) {
    constexpr float kUsual = 1500;
    const SceneObject* round = gun ? gun->Bullets.get() : nullptr;
    if (!round) return kUsual;
    if (auto* b = round->getComponent<AS_Bullet>()) return b->ForceShoot;
    if (auto* b = round->getComponent<AS_Bullet_RL>()) return b->ForceShoot;
    if (auto* b = round->getComponent<DamageControlar>()) return b->ForceShoot;
    return kUsual;
}

int missionNumber(std::string_view name) {
    constexpr std::string_view prefix = "btnMission";
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return -1;
    int n = 0;
    for (char ch : name.substr(prefix.size())) {
        if (ch < '0' || ch > '9') return -1;
        n = n * 10 + (ch - '0');
    }
    return n;
}
}  // namespace

AutoplayBot::AutoplayBot(bool demo) : AutoplayBot(demo, Settings{}) {}

AutoplayBot::AutoplayBot(bool demo, Settings settings) : demo_(demo), s_(settings) {}

void AutoplayBot::release(InputState& input) {
    letGo(input);
    aircombat_.release(input);
}

void AutoplayBot::letGo(InputState& input) {
    if (fireHeld_ || pointerHeld_) input.mouseButton(0, false);
    if (rightHeld_) input.mouseButton(1, false);
    if (reloadHeld_) input.keyUp(KeyCode::R);
    fireHeld_ = pointerHeld_ = rightHeld_ = reloadHeld_ = false;
}

void AutoplayBot::feed(InputState& input, float dt) {
    now_ += dt;
    // Presses last one frame.
    if (pointerHeld_) {
        releasePointer(input);
        pointerHeld_ = false;
    }
    if (rightHeld_) {
        input.mouseButton(1, false);
        rightHeld_ = false;
    }
    if (reloadHeld_) {
        input.keyUp(KeyCode::R);
        reloadHeld_ = false;
    }

    // A full-screen ad hears nothing but its close button: wait for it, then close it.
    if (MobileAds::fullScreenAdShowing()) {
        if (fireHeld_) {
            input.mouseButton(0, false);
            fireHeld_ = false;
        }
        if (MobileAds::closeButtonVisible() && now_ >= nextMenuPress_) {
            const Rect r = AdOverlay::closeButtonRect();
            pressPointer(input, {r.x + r.width / 2, r.y + r.height / 2});
            pointerHeld_ = true;
            nextMenuPress_ = now_ + s_.menuPause;
            Log::info("autoplay: closes the ad");
        }
        return;
    }
    if (aircombat_.feed(input, dt, demo_)) return;
    Scene& scene = SceneManager::activeScene();
    const bool halted = Global::isPause || Global::isGameOver || Global::isSuccess;
    // The aim camera is looked up again only when the one in hand is gone or switched off.
    Camera* cam = aimCamera_.get();
    if (!cam || !cam->enabled() || !cam->gameObject().activeInHierarchy()) {
        cam = findAimCamera();
        aimCamera_ = cam;
    }
    WeaponHolder* holder = cam ? cam->gameObject().getComponentInParent<WeaponHolder>() : nullptr;
    if (halted || Global::ismainMenu || !cam || !holder) {
        if (fireHeld_) {
            input.mouseButton(0, false);
            fireHeld_ = false;
        }
        target_ = nullptr;
        stats_.target.clear();
        haveLastYaw_ = false;
        if (demo_) pressMenus(input, scene);
        return;
    }
    fight(input, dt, *cam, *holder);
}

void AutoplayBot::pressMenus(InputState& input, Scene& scene) {
    if (now_ < nextMenuPress_) return;
    // One look over the scene for the first of kMenuButtons that a player could press, of
    // equals the first in scene order. The mission grid sits between the briefing and the weapon
    // shop: the furthest open mission is the one to play. Ranks: kMenuButtons[i] is 2i, the
    // missions the odd rank after the briefing's.
    constexpr int kMissionRank =
        2 * static_cast<int>(std::find(kMenuButtons.begin(), kMenuButtons.end(), "btnStartGame") -
                             kMenuButtons.begin()) +
        1;
    const auto menuRank = [](std::string_view name) {
        for (std::size_t i = 0; i < kMenuButtons.size(); ++i)
            if (kMenuButtons[i] == name) return 2 * static_cast<int>(i);
        return -1;
    };
    ui::Button* pick = nullptr;
    int pickRank = 0, pickMission = -1;
    for (const auto& o : scene.objects()) {
        const int mission = missionNumber(o->name());
        const int rank = mission >= 0 ? kMissionRank : menuRank(o->name());
        if (rank < 0) continue;
        if (pick && (rank > pickRank || (rank == pickRank && mission <= pickMission))) continue;
        if (ui::Button* b = clickableButton(*o)) {
            pick = b;
            pickRank = rank;
            pickMission = mission;
        }
    }
    if (!pick) return;
    // A panel that was just dismissed may still be sliding away: give it time rather than
    // press its button again (a second press can call it back).
    const std::string& name = pick->gameObject().name();
    if (name == lastMenuButton_ && now_ < lastMenuPressAt_ + s_.samePressPause) return;
    const auto at = screenCentre(*pick);
    if (!at) return;
    pressPointer(input, *at);
    pointerHeld_ = true;
    nextMenuPress_ = now_ + s_.menuPause;
    lastMenuButton_ = name;
    lastMenuPressAt_ = now_;
    Log::info("autoplay: {}", pick->gameObject().name());
}

bool AutoplayBot::chooseTarget(Scene& scene, Camera& cam, SceneObject& player, Aim& out) {
    const Vector3 eye = cam.transform().position();
    const Vector3 forward = cam.transform().forward();
    float bestScore = 1e30f;
    bool found = false;
    // Eyes on the mark between looks around: the whole field is weighed a few times a second,
    // the target in hand every frame.
    std::vector<SceneObject*>& candidates = candidates_;
    candidates.clear();
    if (SceneObject* current = target_.get(); current && now_ < nextScan_) {
        candidates.push_back(current);
    } else {
        nextScan_ = now_ + s_.scanInterval;
        for (std::string_view tag : kTargetTags)
            for (SceneObject* t : scene.findAllWithTag(tag))
                candidates.push_back(t);
    }
    // The target in hand goes first: while it shows it wins outright, and no other target then
    // needs a ray. Any other is looked at only if some zone of it could turn less than the best
    // so far (a target's turn is that of one of its zones).
    if (SceneObject* current = target_.get()) {
        auto it = std::find(candidates.begin(), candidates.end(), current);
        if (it != candidates.end()) std::rotate(candidates.begin(), it, it + 1);
    }
    {
        struct Zone {
            Collider* collider;
            int rank;
            Vector3 point;
            float distance;
        };
        std::vector<Zone> zones;
        for (SceneObject* t : candidates) {
            // The target in hand shows (it scores below any turn): no other can beat it.
            if (bestScore < 0 && target_.get() != t) break;
            if (!living(*t)) continue;
            std::vector<Collider*> colliders = t->getComponentsInChildren<Collider>();
            bool hasZones = false;
            for (Collider* c : colliders)
                hasZones |= isZoneTag(c->gameObject().tag());
            zones.clear();
            float leastTurn = 1e30f;
            for (Collider* c : colliders) {
                if (!c->enabled()) continue;
                const std::string& zt = c->gameObject().tag();
                if (hasZones && !isZoneTag(zt)) continue;
                const Vector3 p = c->bounds().center;
                const Vector3 to = p - eye;
                const float dist = to.magnitude();
                if (dist < 1e-3f || dist > s_.range) continue;
                zones.push_back({c, hasZones ? zoneRank(zt) : 0, p, dist});
                leastTurn = std::min(leastTurn, Vector3::angle(forward, to / dist));
            }
            if (target_.get() != t && leastTurn >= bestScore) continue;
            // The best zone in sight of this target.
            Aim best;
            int bestRank = 99;
            for (const Zone& z : zones) {
                if (z.rank >= bestRank) continue;
                RaycastHit h;
                if (!firstHit(eye, (z.point - eye) / z.distance, z.distance + 1, player, h) ||
                    h.collider != z.collider)
                    continue;
                best = {t, z.collider, z.point, z.distance, false};
                bestRank = z.rank;
            }
            if (!best.root) continue;
            // Stay on the current target while it lives and shows; otherwise the one needing
            // the least turn.
            const Vector3 dir = (best.point - eye) / best.distance;
            const float turn = Vector3::angle(forward, dir);
            const float score = target_.get() == t ? -1 : turn;
            if (score < bestScore) {
                bestScore = score;
                out = best;
                found = true;
            }
        }
    }
    return found;
}

bool AutoplayBot::choosePickup(Scene& scene, Camera& cam, SceneObject& player, Aim& out) {
    const Vector3 eye = cam.transform().position();
    float bestDist = 1e30f;
    bool found = false;
    for (std::string_view tag : kPickupTags) {
        for (SceneObject* p : scene.findAllWithTag(tag)) {
            for (Collider* c : p->getComponentsInChildren<Collider>()) {
                if (!c->enabled()) continue;
                const Vector3 at = c->bounds().center;
                const Vector3 to = at - eye;
                const float dist = to.magnitude();
                if (dist < 1e-3f || dist > s_.range || dist >= bestDist) continue;
                RaycastHit h;
                if (!firstHit(eye, to / dist, dist + 1, player, h)) continue;
                if (!h.gameObject() || !under(*h.gameObject(), *p)) continue;
                out = {p, nullptr, at, dist, true};
                bestDist = dist;
                found = true;
            }
        }
    }
    return found;
}

void AutoplayBot::turnToward(InputState& input, float dt, Camera& cam, const Vector3* point,
                             bool zoomed, float settleAngle) {
    const Vector3 forward = cam.transform().forward();
    const float yaw = yawOf(forward);
    // Learn how far a pixel turns the view (sensitivity changes with the scope). A rig carried
    // round (the orbit) turns without the mouse: only the look controller's own turn counts.
    const auto* look = cam.gameObject().getComponentInParent<FirstPersonController>();
    const float handYaw = look ? look->yaw() : yaw;
    if (haveLastYaw_ && std::abs(lastPixelsX_) >= 2) {
        const float turned =
            Mathf::deltaAngle(lastYaw_, handYaw) - (look ? look->carriedYaw() : 0);
        const float observed = turned / lastPixelsX_;
        if (observed > 1e-4f)
            degPerPixel_ = Mathf::clamp(degPerPixel_ * 0.5f + observed * 0.5f, 1e-3f, 10.0f);
    }
    float dYaw = 0, dPitch = 0;
    if (point) {
        const Vector3 to = *point - cam.transform().position();
        const Vector3 dir = to.normalized();
        const float share = 1 - std::exp(-s_.smoothing * dt);
        dYaw = Mathf::deltaAngle(yaw, yawOf(dir)) * share;
        dPitch = (pitchOf(dir) - pitchOf(forward)) * share;
        // The last bit of a turn is closed outright, as a hand settles on the mark.
        const float remaining = Vector3::angle(forward, dir);
        if (remaining < settleAngle) {
            dYaw = Mathf::deltaAngle(yaw, yawOf(dir));
            dPitch = pitchOf(dir) - pitchOf(forward);
        }
    } else {
        dYaw = s_.scanRate * dt;
        dPitch = -pitchOf(forward) * (1 - std::exp(-2 * dt));
    }
    const float limit = (zoomed ? s_.maxTurnRateZoomed : s_.maxTurnRate) * dt;
    const float size = std::sqrt(dYaw * dYaw + dPitch * dPitch);
    if (size > limit) {
        dYaw *= limit / size;
        dPitch *= limit / size;
    }
    const float px = dYaw / degPerPixel_;
    const float py = dPitch / degPerPixel_;
    if (px != 0 || py != 0) input.mouseMoveBy(px, -py);  // window axes: y down
    lastYaw_ = handYaw;
    lastPixelsX_ = px;
    haveLastYaw_ = true;
}

void AutoplayBot::handleZoom(InputState& input, Gun& gun, const Aim* aim) {
    if (!gun.canZoom() || now_ < nextZoom_ || gun.gunState >= 3) return;
    const float d = aim ? aim->distance : 0;
    const bool wantZoom = aim && d > (gun.Zooming ? s_.zoomOutDistance : s_.zoomInDistance);
    if (wantZoom != gun.Zooming) {
        input.mouseButton(1, true);
        rightHeld_ = true;
        ++stats_.zoomToggles;
        nextZoom_ = now_ + s_.zoomPause;
        return;
    }
    if (!gun.Zooming) return;
    const int last = static_cast<int>(gun.ZoomFOVLists.size()) - 1;
    int step = 0;
    if (d > s_.zoomStepDistance && gun.IndexZoom < last) step = 1;
    if (d < s_.zoomStepDistance * 0.6f && gun.IndexZoom > 0) step = -1;
    if (step != 0) {
        input.wheel(0, static_cast<float>(step));
        nextZoom_ = now_ + s_.zoomPause;
    }
}

void AutoplayBot::fight(InputState& input, float dt, Camera& cam, WeaponHolder& holder) {
    SceneObject& player = cam.transform().root().gameObject();
    Gun* gun = dynamic_cast<Gun*>(holder.currentWeapon());

    Aim aim;
    bool have = chooseTarget(SceneManager::activeScene(), cam, player, aim);
    if (!have) have = choosePickup(SceneManager::activeScene(), cam, player, aim);
    if (have) {
        if (target_.get() != aim.root) acquiredAt_ = now_;
        target_ = aim.root;
        stats_.target = aim.root->name();
    } else {
        target_ = nullptr;
        stats_.target.clear();
    }
    // A moving target is led by where it will be when the round gets there, from how its
    // zone moved over the last frames.
    Vector3 aimPoint = aim.point;
    bool leading = false;
    if (have && aim.zone && lastZoneTime_ >= 0 && now_ > lastZoneTime_ &&
        acquiredAt_ < lastZoneTime_) {
        const Vector3 seen =
            (aim.point - lastZonePoint_) / static_cast<float>(now_ - lastZoneTime_);
        zoneVelocity_ = zoneVelocity_ * 0.7f + seen * 0.3f;
        constexpr float kStill = 2;  // metres per second: soldiers shifting on the spot
        if (zoneVelocity_.magnitude() > kStill) {
            const float flight = aim.distance / std::max(muzzleSpeed(gun), 1.0f);
            aimPoint = aim.point + zoneVelocity_ * flight;
            leading = true;
        }
    } else if (!have || target_.get() != aim.root) {
        zoneVelocity_ = Vector3::zero();
    }
    if (have) {
        lastZonePoint_ = aim.point;
        lastZoneTime_ = now_;
    } else {
        lastZoneTime_ = -1;
    }
    // The scope changes the look speed: start over from a slow guess rather than overshoot.
    const bool zoomed = gun && gun->Zooming;
    if (zoomed != wasZoomed_) degPerPixel_ *= 3;
    wasZoomed_ = zoomed;
    // A smoothed turn trails a moving mark; a hand tracking one settles on it from further off.
    turnToward(input, dt, cam, have ? &aimPoint : nullptr, zoomed, leading ? 3.0f : 0.5f);

    // An empty magazine: reload rather than spend the round in the chamber.
    bool fire = false;
    if (gun && gun->Clip <= 0 && gun->gunState == 0 && !reloadHeld_) {
        input.keyDown(KeyCode::R);
        reloadHeld_ = true;
        ++stats_.reloads;
    } else if (gun) {
        handleZoom(input, *gun, have ? &aim : nullptr);
        if (have && now_ - acquiredAt_ + 1e-9 >= s_.reactionTime) {
            RaycastHit h;
            const Transform& ct = cam.transform();
            if (leading) {
                // Ahead of a moving target the crosshair is on open sky by design: fire when it
                // sits on the lead point within the zone's own size, or the slack a person
                // allows for a mark that will not hold still.
                constexpr float kLeadSlack = 1.5f;  // metres
                const Vector3 to = aimPoint - ct.position();
                const float size = std::max(aim.zone->bounds().extents.magnitude(), kLeadSlack);
                const float tolerance = std::atan2(size, to.magnitude()) * Mathf::Rad2Deg;
                fire = Vector3::angle(ct.forward(), to) <= tolerance;
            } else if (firstHit(ct.position(), ct.forward(), s_.range, player, h)) {
                SceneObject* o = h.gameObject();
                if (aim.pickup) {
                    fire = under(*o, *aim.root);
                } else if (isZoneTag(o->tag())) {
                    SceneObject* root = targetOf(*o);
                    // Anyone's head is worth it; otherwise only the zone being aimed at, so a
                    // sweep across the body on the way up does not spend the shot.
                    const bool wanted = o->tag() == "hit_head" || h.collider == aim.zone;
                    fire = root && living(*root) && isTargetTag(root->tag()) && wanted;
                } else if (!aim.zone) {
                    fire = under(*o, *aim.root);
                }
            }
        }
    }
    if (fire != fireHeld_) input.mouseButton(0, fire);
    fireHeld_ = fire;
    if (fire) ++stats_.fireFrames;
}
