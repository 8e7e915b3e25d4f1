#pragma once
// Where the helicopter's approach ends: the flight route stops, the player character is put on
// the ground with the mission's HUD, and later runs offer a button to skip the approach.
#include "platform/core/Behaviour.h"

#include <string>

class Animator;
class ObjectShow;

class StopHeli : public Behaviour {
public:
    std::string playerTag = "Player";
    bool destroyObject = false;
    bool garvityOn = false;
    Ref<SceneObject> Player;
    Ref<Transform> PlyerGenPos;
    std::string animCotroller;  // not used
    Ref<Animator> animatre;     // not used
    Ref<SceneObject> currnetMenus;
    Ref<SceneObject> GameOn;
    Ref<SceneObject> healtbar;
    Ref<SceneObject> parentObject;
    Ref<ObjectShow> ShowObj;
    bool isfirstTime = true;
    Ref<SceneObject> btnSkip;
    Ref<SceneObject> hali;

    template <class V>
    void describe(V& v) {
        v("playerTag", playerTag);
        v("destroyObject", destroyObject);
        v("garvityOn", garvityOn);
        v("Player", Player);
        v("PlyerGenPos", PlyerGenPos);
        v("animCotroller", animCotroller);
        v("animatre", animatre);
        v("currnetMenus", currnetMenus);
        v("GameOn", GameOn);
        v("healtbar", healtbar);
        v("parentObject", parentObject);
        v("ShowObj", ShowObj);
        v("isfirstTime", isfirstTime);
        v("btnSkip", btnSkip);
        v("hali", hali);
    }

    void btnSkipClick();

protected:
    void onStart() override;
    void onTriggerEnter(Collider& other) override;

private:
    void putPlayerDown();
};
