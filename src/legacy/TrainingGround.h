#pragma once
// Runs the training ground: an orbit over the ground first, then the player on foot (mouse looks,
// WASD walks, 1-3 pick a gun, the left button fires), at the wheel of the car (E gets in and
// out), or over the squad in the command view (C), where a click on the floor sends the selected
// soldier (Tab picks the next) there. Escape leads back to the main game.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

#include <string>
#include <vector>

class Camera;
class CameraControl;
class GunShooter;
namespace ui {
class Text;
}

class TrainingGround : public Behaviour {
public:
    enum class Mode { Intro, Walk, Drive, Command };

    Ref<Camera> introCamera;
    Ref<Camera> playerCamera;
    Ref<Camera> carCamera;
    Ref<Camera> commandCamera;
    Ref<SceneObject> player;
    Ref<SceneObject> car;
    std::vector<Ref<CameraControl>> squadOrders;  // one per soldier
    Ref<SceneObject> selectionMarker;             // floats over the soldier the clicks send
    Ref<ui::Text> hintText;
    Ref<ui::Text> squadText;
    Ref<ui::Text> gunText;
    Ref<ui::Text> groundText;
    float introTime = 6;
    float lookSpeed = 2.5f;
    float carReach = 5;
    std::string backScene = "GameLoader";

    template <class V>
    void describe(V& v) {
        v("introCamera", introCamera);
        v("playerCamera", playerCamera);
        v("carCamera", carCamera);
        v("commandCamera", commandCamera);
        v("player", player);
        v("car", car);
        v("squadOrders", squadOrders);
        v("selectionMarker", selectionMarker);
        v("hintText", hintText);
        v("squadText", squadText);
        v("gunText", gunText);
        v("groundText", groundText);
        v("introTime", introTime);
        v("lookSpeed", lookSpeed);
        v("carReach", carReach);
        v("backScene", backScene);
    }

    Mode mode() const { return mode_; }
    int selectedSoldier() const { return selected_; }

protected:
    void onStart() override;
    void update() override;
    void onDisable() override;

private:
    void enter(Mode mode);
    void look();
    void toggleCar();
    void select(int soldier);
    void refreshTexts();
    void placeMarker();
    Routine Leave();

    Mode mode_ = Mode::Intro;
    int selected_ = 0;
    bool leaving_ = false;
    float startedAt_ = 0;
};
