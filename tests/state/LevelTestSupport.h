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

// What a level changes in the engine, put back afterwards (the test world puts back Global).
struct EngineStateGuard {
    float volume = AudioListener::volume;

    EngineStateGuard() {
        Analytics::clearRecorded();
        TouchControls::reset();
    }
    ~EngineStateGuard() {
        AudioListener::volume = volume;
        BusyIndicator::hide();
        Screen::setSleepTimeout(Screen::SleepTimeout::SystemSetting);
        Analytics::clearRecorded();
        TouchControls::reset();
    }
};
