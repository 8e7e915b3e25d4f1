/*
 * Runs the helicopter's fuel from a repeating tick and mirrors it every frame. DecreaseFuel lowers
 * the shared Global::heliFuel, picks an alarm stage and starts the fall at zero, while update
 * shows the level and silences the alarm once fuel is back above 55. A crash arrives separately as
 * a DestroyByTag notice, subscribed only while the component is enabled. Both endings meet in
 * Global::isGameOver.
 */
#include "vehicles/PlayerHeliController.h"

#include "combat/DestroyByTag.h"
#include "combat/Status.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/kits/BarDisplay.h"
#include "platform/kits/FirstPerson.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"
#include "vehicles/EarthQuake.h"
#include "vehicles/PickupSoundHolder.h"

void PlayerHeliController::onCreate() {
    gameplay = findObjectOfType<PickupSoundHolder>();
    // A pickup sound that is already set is kept; the lookup by tag only fills a gap.
    if (PickupSoundHolder* g = gameplay.get(); g && !g->pickupSound()) {
        if (SceneObject* kit = SceneObject::findWithTag("KitSound"))
            g->setPickupSound(kit->getComponent<AudioSource>());
    }
    Global::heliFuel = 100;
    invokeRepeating(&PlayerHeliController::DecreaseFuel, 5, 5);
}

void PlayerHeliController::onEnable() {
    crashToken_ = DestroyByTag::OnDestroyed.subscribe(
        [this](std::string param) { OnGroundCrashed(param); });
}

void PlayerHeliController::onDisable() {
    DestroyByTag::OnDestroyed.unsubscribe(crashToken_);
}

void PlayerHeliController::alarmStage(float pitch, float volume,
                                      const std::shared_ptr<AudioClip>& damage, float shake) {
    AudioSource& alarm = *alarmSound;
    alarm.pitch = pitch;
    alarm.volume = volume;
    // The alarm restarts on every tick, whereas the damage clip below restarts only when it
    // changes.
    alarm.stop();
    alarm.play();
    // Content must pair the damage source and the shaker with the alarm; a missing one only
    // loses its own effect rather than the whole tick.
    if (AudioSource* hurt = heliDamage.get(); hurt && hurt->clip() != damage) {
        hurt->setClip(damage);
        hurt->play();
    }
    if (EarthQuake* quake = earthQuake.get()) quake->shakeAmount = shake;
}

void PlayerHeliController::DecreaseFuel() {
    if (Global::isPause || Global::isSuccess) return;
    if (Global::heliFuel <= 0) return;
    Global::heliFuel -= Global::heliFuelDecRatio;
    const float fuel = Global::heliFuel;
    // Fuel 40 gives the first stage; 31 or less gives the second, including the tick that empties
    // the tank.
    if (alarmSound) {
        if (fuel > 31 && fuel < 55)
            alarmStage(0.4f, 0.6f, heliDamage1, 0.1f);
        else if (fuel <= 31)
            alarmStage(1, 1, heliDamage2, 0.2f);
    }
    // An overshoot is clamped: 1 left minus a step of 3 would give -2 and is stored as 0. Gravity
    // then brings the helicopter down, on a new Rigidbody if it had none.
    if (fuel <= 0) {
        Global::heliFuel = 0;
        Global::isGameOver = true;
        if (auto* body = getComponent<Rigidbody>()) {
            body->useGravity = true;
        } else {
            auto& added = gameObject().addComponent<Rigidbody>();
            added.useGravity = true;
            added.mass = 1000;
            added.drag = 0.1f;
        }
        cancelInvoke(&PlayerHeliController::DecreaseFuel);
    }
}

void PlayerHeliController::update() {
    // The search repeats each frame of a running mission until an object with this tag turns up.
    if (!energyBar && !Global::isPause && !Global::isSuccess && !Global::isGameOver) {
        if (SceneObject* bar = SceneObject::findWithTag("Fule"))
            energyBar = bar->getComponent<BarDisplay>();
    }
    if (BarDisplay* bar = energyBar.get()) bar->setValue(Global::heliFuel / 100);
    if (Global::heliFuel <= 0) {
        Global::isGameOver = true;
    } else if (Global::heliFuel > 55) {
        if (AudioSource* alarm = alarmSound.get(); alarm && alarm->isPlaying()) alarm->stop();
    }
}

void PlayerHeliController::OnGroundCrashed(const std::string& param) {
    Log::info("on ground");
    if (param != "PlayerHeli") return;
    Log::info("WaterEffect");
    // Without its Rigidbody the helicopter stops falling.
    if (auto* body = getComponent<Rigidbody>()) destroy(*body);
    if (WeaponHolder* guns = gunHandler.get()) guns->hideAll();
    Global::isGameOver = true;
    invoke(&PlayerHeliController::StopHeliAudio, 1);
}

void PlayerHeliController::StopHeliAudio() {
    if (AudioSource* voice = heliVoice.get()) voice->stop();
}

REGISTER_COMPONENT(PlayerHeliController);
