/*
 * Keeps one sound device in the engine context: init fills the slot with a real or null device,
 * shutdown empties it, and device() refills an empty slot, so callers can ask at any time.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"

namespace {
struct AudioState {
    std::unique_ptr<AudioDevice> device;
};
std::unique_ptr<AudioDevice>& current() {
    return EngineContext::current().get<AudioState>().device;
}
}  // namespace

namespace Audio {
void init(bool headless) {
    shutdown();  // one real device per process: close the old one before opening another
    std::unique_ptr<AudioDevice> device;
    if (!headless) {
        device = openOpenAlDevice();
        if (!device) Log::warn("sound: no audio device, running silent");
    }
    current() = device ? std::move(device) : makeNullAudioDevice();
}

void shutdown() {
    current().reset();
}

AudioDevice& device() {
    // After shutdown this makes a fresh null device; since voice ids are never reused, ids from
    // the closed device match nothing in it.
    if (!current()) current() = makeNullAudioDevice();
    return *current();
}
}  // namespace Audio
