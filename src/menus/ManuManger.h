#pragma once
// Sits in every mission scene: opens the main menu, or starts the mission straight away when
// the scene was loaded to play it (a restart, the next level, or a level of the other scene).
#include "platform/core/Behaviour.h"
#include "state/levelHandler.h"

class ManuManger : public Behaviour {
public:
    Ref<SceneObject> MainMenu;  // the menu template
    Ref<SceneObject> levelHandler;
    Ref<::levelHandler> levelhandlerScript;
    Ref<SceneObject> gamePlay;

    template <class V>
    void describe(V& v) {
        v("MainMenu", MainMenu);
        v("levelHandler", levelHandler);
        v("levelhandlerScript", levelhandlerScript);
        v("gamePlay", gamePlay);
    }

    // Starts the mission in this scene.
    void gamePlayActive();

protected:
    void onCreate() override;
    void onStart() override;
};
