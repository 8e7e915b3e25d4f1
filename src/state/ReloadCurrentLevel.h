#pragma once
// Waits, fades the sound back in, then reloads the scene it is in; in that scene the cycle
// repeats.
#include "platform/core/Behaviour.h"
#include "platform/render/Texture.h"

#include <memory>

class ReloadCurrentLevel : public Behaviour {
public:
    float secBeforeFade = 3;
    float fadeTime = 5;
    bool fadeIn = false;
    float tempTime = 0;  // fade progress 0..1
    float time = 0;      // seconds into the fade
    std::shared_ptr<Texture> damageTexture;
    std::shared_ptr<Texture> fadeTexture;

    template <class V>
    void describe(V& v) {
        v("secBeforeFade", secBeforeFade);
        v("fadeTime", fadeTime);
        v("fadeIn", fadeIn);
        v("tempTime", tempTime);
        v("time", time);
        v("damageTexture", damageTexture);
        v("fadeTexture", fadeTexture);
    }

protected:
    void onStart() override;
    void update() override;

private:
    Routine WaitBeforeFade();
};
