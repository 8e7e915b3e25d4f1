#pragma once
// The ears of the scene, usually on the camera. The first enabled listener is the one heard;
// with none enabled every source is silent (but keeps its time).
#include "platform/core/Component.h"

class AudioWorld;

class AudioListener : public Component {
public:
    // Master volume, 0..1, for every source.
    static inline float volume = 1;
    // Holds every source where it is until cleared.
    static inline bool pause = false;

    AudioListener() = default;
    AudioListener(const AudioListener& other) : Component(other) {}

protected:
    void onEnable() override;
    void onDisable() override;

private:
    AudioWorld* world_ = nullptr;  // set while enabled
};
