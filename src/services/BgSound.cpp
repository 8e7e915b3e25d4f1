#include "services/BgSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "state/Global.h"
#include "state/StoredValues.h"

void BgSound::onStart() {
    Player = SceneObject::find("IntaintPlayer(Clone)");
    // Read as the level's ambience would be chosen; every level shares one loop for now.
    (void)stored::selectedLevel.get();
    auto* source = getComponent<AudioSource>();
    if (!source || audioClip.empty() || !audioClip[0]) return;
    source->setClip(audioClip[0]);
    source->play();
    Log::info("ambience: {} on {}", audioClip[0]->name(), gameObject().name());
}

void BgSound::update() {
    if (Global::totalBulletShot <= 0 || isAttackSoundPlay) return;
    isAttackSoundPlay = true;
    auto* source = getComponent<AudioSource>();
    if (!source || audioClip.size() < 3 || !audioClip[2]) return;
    // Over the loop, not instead of it: the sea does not stop when the shooting starts.
    source->playOneShot(audioClip[2]);
    Log::info("attack clip: {} on {}", audioClip[2]->name(), gameObject().name());
}

REGISTER_COMPONENT(BgSound);
