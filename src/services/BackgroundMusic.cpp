/*
 * Sets up one repeating timer at start; each tick may put a random clip from bg on the object's
 * AudioSource. A tick that finds a reason not to play just returns, and the next one tries again.
 */
#include "services/BackgroundMusic.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "state/Global.h"
#include "state/StoredValues.h"

void BackgroundMusic::onStart() {
    // The plain entry, which the sound switches never write: the timer runs, and the switches
    // mute it through the listener's volume.
    if (!stored::plainMusicOn.get()) return;
    const float first = Random::range(3.0f, 10.0f);
    // The period is drawn once, not per tick: with first 5 and period 30, ticks fall at 5, 35, 65.
    invokeRepeating(&BackgroundMusic::PlayMusic, first, Random::range(soundTimeMin, soundTimeMax));
}

void BackgroundMusic::PlayMusic() {
    auto* source = getComponent<AudioSource>();
    if (!source || source->isPlaying()) return;
    if (Global::isPause || Global::isSuccess || Global::isGameOver || bg.empty()) return;
    source->stop();
    // Needs the bg.empty() test above, since an empty list has no index to draw.
    source->setClip(bg[static_cast<std::size_t>(Random::range(0, static_cast<int>(bg.size())))]);
    source->play();
    if (source->clip())
        Log::info("music: {} on {}{}", source->clip()->name(), gameObject().name(),
                  AudioListener::volume > 0 ? "" : " (muted)");
}

REGISTER_COMPONENT(BackgroundMusic);
