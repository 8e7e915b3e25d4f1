#pragma once
// The player's helicopter: owns the fuel. The tank drains every five seconds, sounds a two-stage
// alarm with camera shake as it runs low, and loses the mission when empty; a crash into the
// ground or the sea loses it at once.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "vehicles/PickupSoundHolder.h"

#include <memory>
#include <string>

class AudioClip;
class AudioSource;
class BarDisplay;
class EarthQuake;
class Status;
class WeaponHolder;

class PlayerHeliController : public Behaviour {
public:
    // Not used by the helicopter.
    struct HeliTarget {
        Ref<Transform> heliCenterPoint;
        float distance = 60;
        float height = 25;

        template <class V>
        void describe(V& v) {
            v("heliCenterPoint", heliCenterPoint);
            v("distance", distance);
            v("height", height);
        }
    };

    std::string enemyHeliTag = "Heli";
    std::string enemyShipTag = "Ship";
    Ref<BarDisplay> energyBar;
    Ref<AudioSource> alarmSound;
    Ref<WeaponHolder> gunHandler;
    Ref<AudioSource> heliVoice;
    Ref<EarthQuake> earthQuake;
    Ref<AudioSource> heliDamage;
    std::shared_ptr<AudioClip> heliDamage1;
    std::shared_ptr<AudioClip> heliDamage2;
    Ref<PickupSoundHolder> gameplay;  // the mission controller
    Ref<Status> status;

    template <class V>
    void describe(V& v) {
        v("enemyHeliTag", enemyHeliTag);
        v("enemyShipTag", enemyShipTag);
        v("energyBar", energyBar);
        v("alarmSound", alarmSound);
        v("gunHandler", gunHandler);
        v("heliVoice", heliVoice);
        v("earthQuake", earthQuake);
        v("heliDamage", heliDamage);
        v("heliDamage1", heliDamage1);
        v("heliDamage2", heliDamage2);
        v("gameplay", gameplay);
        v("status", status);
    }

    void DecreaseFuel();
    void OnGroundCrashed(const std::string& param);
    void StopHeliAudio();

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void alarmStage(float pitch, float volume, const std::shared_ptr<AudioClip>& damage,
                    float shake);

    EventToken crashToken_;
};
