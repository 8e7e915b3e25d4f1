#pragma once
// The player's touch controls: the look pad turns the view, the fire area shoots while held and
// the zoom area raises or lowers the scope when the finger lifts. Idle outside the playing state.
#include "platform/core/Behaviour.h"
#include "platform/gui/Canvas.h"
#include "platform/kits/FirstPerson.h"
#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

#include <memory>

class FPSInputController : public Behaviour {
public:
    Ref<WeaponHolder> gunHanddle;
    Ref<FirstPersonController> FPSmotor;
    Ref<TouchArea> touchShoot;
    Ref<TouchArea> touchZoom;
    float TouchSensMult = 0.05f;
    float breath = 0.3f;
    Rect shootRect;
    std::shared_ptr<Texture> shootTexture;
    Rect zoomRect;
    std::shared_ptr<Texture> zoomTexture;

    template <class V>
    void describe(V& v) {
        v("gunHanddle", gunHanddle);
        v("FPSmotor", FPSmotor);
        v("touchShoot", touchShoot);
        v("touchZoom", touchZoom);
        v("TouchSensMult", TouchSensMult);
        v("breath", breath);
        v("shootRect", shootRect);
        v("shootTexture", shootTexture);
        v("zoomRect", zoomRect);
        v("zoomTexture", zoomTexture);
    }

protected:
    void onCreate() override;
    void onStart() override;
    void onDisable() override;
    void update() override;
    void onGui() override;

private:
    bool playing() const;
    bool gunHasScope() const;
    bool scoped() const;
    // The retained HUD goes while the scope is up, as a real scope shows only its view.
    void showHud(bool show);

    Ref<ui::Canvas> hiddenHud_;
};
