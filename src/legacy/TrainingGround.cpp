/*
 * Runs the training scene as a small state machine. The mode changes in enter alone, which
 * switches cameras, listeners, controls, squad orders and mouse mode together, so that they can't
 * disagree. Each frame update reads the keys of the current mode, calls enter, select or toggleCar
 * as needed, then moves the marker and rewrites the texts from the resulting state. The selected
 * index is shared by the order scripts, the marker and the squad text. Going back sets leaving_,
 * which stops update while Leave loads the other scene.
 */
#include "legacy/TrainingGround.h"

#include "enemies/Actor.h"
#include "enemies/CameraControl.h"
#include "legacy/Carmover.h"
#include "legacy/CharacterMovement.h"
#include "legacy/Footsteps.h"
#include "legacy/GunLauncher.h"
#include "legacy/GunShooter.h"
#include "menus/MenuShared.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/gui/UiGraphics.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "state/Global.h"

#include <fmt/format.h>

#include <cmath>

namespace {
// A view and its ears go together: sounds are heard from the camera the player looks through.
void setOn(const Ref<Camera>& cam, bool on) {
    if (!cam) return;
    cam->setEnabled(on);
    if (auto* ears = cam->getComponent<AudioListener>()) ears->setEnabled(on);
}
// Switches one component type on an object; a missing object or component is passed over, so enter
// can call it for all its links.
template <class T>
void enableOn(const Ref<SceneObject>& o, bool on) {
    if (!o) return;
    if (auto* c = o->getComponent<T>()) c->setEnabled(on);
}
}  // namespace

void TrainingGround::onStart() {
    // A mission left behind may have set these; the orbit and the walkers would hold still.
    Global::isPause = false;
    Global::isGameOver = false;
    Global::isSuccess = false;
    startedAt_ = Time::time();
    // Brings cameras and controls in line with the intro, whatever the scene had switched on.
    enter(Mode::Intro);
}

void TrainingGround::onDisable() {
    // Gives the pointer back whichever mode was on, since Walk holds the mouse in relative mode.
    Input::setRelativeMouseMode(false);
}

void TrainingGround::enter(Mode m) {
    // Set first, because select and refreshTexts below read it.
    mode_ = m;
    setOn(introCamera, m == Mode::Intro);
    setOn(playerCamera, m == Mode::Walk);
    setOn(carCamera, m == Mode::Drive);
    setOn(commandCamera, m == Mode::Command);
    const bool onFoot = m == Mode::Walk;
    enableOn<CharacterMovement>(player, onFoot);
    enableOn<GunShooter>(player, onFoot);
    enableOn<Carmover>(car, m == Mode::Drive);
    // The player is inactive while driving; toggleCar puts it beside the car before Walk makes it
    // active again.
    if (player) player->setActive(m != Mode::Drive);
    // The same soldier again: which order script is enabled depends on the mode too, so a mode
    // change has to run this loop as well.
    select(selected_);
    Input::setRelativeMouseMode(onFoot);
    refreshTexts();
}

void TrainingGround::select(int soldier) {
    const int n = static_cast<int>(squadOrders.size());
    // Wraps both ways: with 3 soldiers, 3 gives 0 and -1 gives 2. An empty squad leaves 0, which
    // is no valid index, so code that reads squadOrders with it tests for an empty list first.
    selected_ = n > 0 ? ((soldier % n) + n) % n : 0;
    for (int i = 0; i < n; ++i)
        if (CameraControl* c = squadOrders[static_cast<std::size_t>(i)].get())
            c->setEnabled(mode_ == Mode::Command && i == selected_);
}

void TrainingGround::update() {
    // Once the way back has begun no key counts, so a second press can't start a second Leave.
    if (leaving_) return;
    if (Input::isBackPressed()) {
        leaving_ = true;
        Input::setRelativeMouseMode(false);
        startRoutine(Leave());
        return;
    }
    switch (mode_) {
        case Mode::Intro:
            // The intro ends by itself after introTime seconds or at the first key, whichever
            // comes sooner.
            if (Time::time() - startedAt_ > introTime || Input::anyKeyDown()) enter(Mode::Walk);
            break;
        case Mode::Walk:
            look();
            if (Input::getKeyDown(KeyCode::E)) toggleCar();
            if (Input::getKeyDown(KeyCode::C)) enter(Mode::Command);
            break;
        case Mode::Drive:
            if (Input::getKeyDown(KeyCode::E)) toggleCar();
            break;
        case Mode::Command:
            if (Input::getKeyDown(KeyCode::Tab)) select(selected_ + 1);
            if (Input::getKeyDown(KeyCode::C)) enter(Mode::Walk);
            break;
    }
    placeMarker();
    refreshTexts();
}

void TrainingGround::placeMarker() {
    if (!selectionMarker) return;
    const CameraControl* order =
        squadOrders.empty() ? nullptr : squadOrders[static_cast<std::size_t>(selected_)].get();
    // Needs an order script with an actor as well as the command view; the position below relies
    // on both being there.
    const bool show = mode_ == Mode::Command && order && order->actor;
    selectionMarker->setActive(show);
    // The marker bobs between 2.3 and 2.9 above the actor, one full swing taking about 1.6
    // seconds.
    if (show)
        selectionMarker->transform().setPosition(
            order->actor->transform().position() +
            Vector3{0, 2.6f + 0.3f * std::sin(Time::time() * 4), 0});
}

// Sideways movement turns the whole player, up and down only the camera, so the body stays
// upright.
void TrainingGround::look() {
    if (!player) return;
    player->transform().rotate(Vector3{0, Input::getAxis("Mouse X") * lookSpeed, 0});
    const float dy = Input::getAxis("Mouse Y");
    if (playerCamera && dy != 0) {
        // From the camera's own pitch, so a view set elsewhere is where looking goes on from.
        float pitch = playerCamera->transform().localEulerAngles().x;
        // An angle read as 350 becomes -10 here; left alone, the clamp below would throw the view
        // to 60.
        if (pitch > 180) pitch -= 360;
        pitch = Mathf::clamp(pitch - dy * lookSpeed, -60.0f, 60.0f);
        playerCamera->transform().setLocalEulerAngles({pitch, 0, 0});
    }
}

// Getting out works anywhere, getting in only within carReach of the car's origin. On the way out
// the player takes just the car's yaw, so a tilted car doesn't leave the player tilted.
void TrainingGround::toggleCar() {
    if (!car || !player) return;
    Transform& c = car->transform();
    if (mode_ == Mode::Drive) {
        // Out on the driver's side, facing the way the car faces.
        player->transform().setPositionAndRotation(
            c.position() - c.right() * 2.5f + Vector3{0, 1.2f, 0},
            Quaternion::euler(0, c.eulerAngles().y, 0));
        enter(Mode::Walk);
        return;
    }
    if (Vector3::distance(player->transform().position(), c.position()) <= carReach)
        enter(Mode::Drive);
}

// Each text is optional, and one whose source is missing keeps its last words.
void TrainingGround::refreshTexts() {
    if (hintText) {
        switch (mode_) {
            case Mode::Intro:
                hintText->text = "Press any key to start";
                break;
            case Mode::Walk:
                hintText->text =
                    "WASD walk, Shift run, Space jump, mouse look | 1-3 gun, click fire | "
                    "E car | C command squad | Esc back";
                break;
            case Mode::Drive:
                hintText->text = "Arrows or WASD drive | E get out | Esc back";
                break;
            case Mode::Command:
                hintText->text =
                    "Click the floor to send the soldier | Tab next soldier | "
                    "C back on foot | Esc back";
                break;
        }
    }
    if (squadText) {
        const CameraControl* order =
            squadOrders.empty() ? nullptr : squadOrders[static_cast<std::size_t>(selected_)].get();
        const Actor* a = order ? order->actorScript.get() : nullptr;
        // The order script's own link to the Actor comes first; without it, the component is
        // looked up on the object being ordered.
        if (!a && order && order->actor) a = order->actor->getComponent<Actor>();
        if (a) {
            const Vector3 p = a->transform().position();
            squadText->text =
                a->state == Actor::State::MOVING
                    ? fmt::format("Soldier {}: moving at {:.1f}, {:.1f}{}", selected_ + 1, p.x, p.z,
                                  a->path ? "" : " (no route yet)")
                    : fmt::format("Soldier {}: holding at {:.1f}, {:.1f}", selected_ + 1, p.x, p.z);
        }
    }
    // One text serves two uses: the car's position at the wheel, otherwise the chosen gun and its
    // ammunition.
    if (gunText && car && mode_ == Mode::Drive) {
        const Vector3 p = car->transform().position();
        gunText->text = fmt::format("Driving at {:.1f}, {:.1f}", p.x, p.z);
    } else if (gunText && player) {
        const auto* shooter = player->getComponent<GunShooter>();
        if (shooter) {
            const int i = shooter->CurrentGun;
            // The number keys can pick a slot past the end of Guns, so the index is tested first:
            // CurrentGun 3 with three guns shows "4 (empty slot)".
            const SceneObject* gun = i >= 0 && i < static_cast<int>(shooter->Guns.size())
                                         ? shooter->Guns[static_cast<std::size_t>(i)].get()
                                         : nullptr;
            const GunLauncher* l = gun ? gun->getComponent<GunLauncher>() : nullptr;
            gunText->text = l ? fmt::format("{} {} {}/{}", i + 1, l->GunName, l->Ammo, l->AmmoMax) +
                                    (l->isReloading() ? " reloading" : "")
                              : fmt::format("{} (empty slot)", i + 1);
        }
    }
    if (groundText && player) {
        const auto* steps = player->getComponent<Footsteps>();
        // The field's colliders carry the game's usual ground tag; players see grass.
        if (steps && !steps->groundTag().empty())
            groundText->text = "Ground: " + (steps->groundTag() == "scene" ? std::string("grass")
                                                                           : steps->groundTag());
    }
}

Routine TrainingGround::Leave() {
    // The scene loads only after the pause; update is already held back by leaving_ meanwhile.
    co_await menus::busyPause();
    SceneManager::loadScene(backScene);
}

REGISTER_COMPONENT(TrainingGround);
