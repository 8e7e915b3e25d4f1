#pragma once
// The game's process-wide state, for the test world: Global and the class-wide fields that
// outlive a scene. A world starts from the values a fresh process has and, when it ends, puts
// back what was there before it, so no test sees what another left behind.
#include "enemies/Actor.h"
#include "menus/LevelSelection.h"
#include "state/GamePlay.h"
#include "state/Global.h"

class GameProcessState {
public:
    GameProcessState() : saved_(capture()) {
        restore({Global::initialValues(), initialClassWide()});
    }
    ~GameProcessState() { restore(saved_); }
    GameProcessState(const GameProcessState&) = delete;
    GameProcessState& operator=(const GameProcessState&) = delete;

    // The class-wide fields outside Global.
    struct ClassWide {
        bool gamePlayPause;
        float gamePlayAlphaHited;
        float gamePlayHitedTime;
        int levelSelectionMission;
        bool actorMoving;
        bool operator==(const ClassWide&) const = default;
    };
    static ClassWide captureClassWide() {
        return {GamePlay::isPause, GamePlay::alphaHited, GamePlay::hitedTime,
                LevelSelection::Mission, Actor::IS_MOVING};
    }
    // Their values when the process started.
    static const ClassWide& initialClassWide() { return kInitialClassWide; }

private:
    struct Values {
        Global::Snapshot global;
        ClassWide classWide;
    };
    static Values capture() { return {Global::snapshot(), captureClassWide()}; }
    static void restore(const Values& v) {
        Global::restore(v.global);
        GamePlay::isPause = v.classWide.gamePlayPause;
        GamePlay::alphaHited = v.classWide.gamePlayAlphaHited;
        GamePlay::hitedTime = v.classWide.gamePlayHitedTime;
        LevelSelection::Mission = v.classWide.levelSelectionMission;
        Actor::IS_MOVING = v.classWide.actorMoving;
    }

    // These fields are set before any code runs, so this reads them as they started.
    static inline const ClassWide kInitialClassWide = captureClassWide();

    Values saved_;
};
