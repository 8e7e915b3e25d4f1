#pragma once
// The ears of the scene, usually on the camera. The first enabled listener is the one heard;
// with none enabled every source is silent (but keeps its time).
#include "platform/core/Component.h"

class AudioWorld;

// A value kept in the current engine context that reads and assigns like a plain variable.
class ListenerVolume {
public:
    operator float() const;
    ListenerVolume& operator=(float v);
};
class ListenerPause {
public:
    operator bool() const;
    ListenerPause& operator=(bool on);
};

class AudioListener : public Component {
public:
    // Master volume, 0..1, for every source.
    static inline ListenerVolume volume;
    // Holds every source where it is until cleared.
    static inline ListenerPause pause;

    AudioListener() = default;
    AudioListener(const AudioListener& other) : Component(other) {}

protected:
    void onEnable() override;
    void onDisable() override;

private:
    AudioWorld* world_ = nullptr;  // set while enabled
};
