#pragma once
// Sits on the region screen and its exit dialog: clicks, then passes the region and exit
// buttons on to the region screen on the object "MainScreen".
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

#include <memory>
#include <string>

class SceneLevelHandler;

class LevelSelection : public Behaviour {
public:
    Ref<SceneLevelHandler> sceneLevelHandler;
    Ref<AudioSource> audioSource;
    std::shared_ptr<AudioClip> audioClip;

    static inline int Mission = 1;

    template <class V>
    void describe(V& v) {
        v("sceneLevelHandler", sceneLevelHandler);
        v("audioSource", audioSource);
        v("audioClip", audioClip);
    }

    void menuMissionBtnClick(const std::string& name);
    void menuEXitBtnClicked(const std::string& name);

protected:
    void onStart() override;

private:
    // A cloned dialog may be clicked before its first frame.
    void findParts();
    void click();
};
