/*
 * Saves static game values when a test starts and writes them back when it ends, through the
 * construction and destruction of one local object. Declared before the TestWorld, it is destroyed
 * after it, so changes made while the world is torn down are undone too. Only the Global values
 * copied here are restored; a test that changes another one has to reset it itself.
 */
#pragma once
// Shared state the level and loader tests change, put back afterwards so later tests (and the
// fresh-process checks) see what they expect.
#include "platform/audio/AudioListener.h"
#include "platform/core/Screen.h"
#include "platform/gui/BusyIndicator.h"
#include "platform/kits/TouchControls.h"
#include "platform/sdk/Analytics.h"
#include "platform/store/TemporaryStore.h"
#include "state/Global.h"

struct GlobalGuard {
    bool isPause = Global::isPause, isGameOver = Global::isGameOver, isSuccess = Global::isSuccess;
    bool useTimer = Global::useTimer, ismainMenu = Global::ismainMenu;
    bool isGameStarted = Global::isGameStarted;
    float playerHealth = Global::playerHealth, healthDec = Global::playerHealthDecRatio;
    float heliFuel = Global::heliFuel, fuelDec = Global::heliFuelDecRatio;
    int targetKill = Global::targetKill, totalKill = Global::totalKill;
    int currentGun = Global::currentGun;
    float volume = AudioListener::volume;

    GlobalGuard() {
        Analytics::clearRecorded();
        TouchControls::reset();
    }
    ~GlobalGuard() {
        Global::isPause = isPause;
        Global::isGameOver = isGameOver;
        Global::isSuccess = isSuccess;
        Global::useTimer = useTimer;
        Global::ismainMenu = ismainMenu;
        Global::isGameStarted = isGameStarted;
        Global::playerHealth = playerHealth;
        Global::playerHealthDecRatio = healthDec;
        Global::heliFuel = heliFuel;
        Global::heliFuelDecRatio = fuelDec;
        Global::targetKill = targetKill;
        Global::totalKill = totalKill;
        Global::currentGun = currentGun;
        AudioListener::volume = volume;
        // From here on no saved value is put back: the indicator, the sleep timeout, the recorded
        // analytics and the touch controls go to a fixed state whatever they were before.
        BusyIndicator::hide();
        Screen::setSleepTimeout(Screen::SleepTimeout::SystemSetting);
        Analytics::clearRecorded();
        TouchControls::reset();
    }
};
