#pragma once
// The plane's centre crosshair (chase or cockpit, by which camera is on) and the markers over
// tagged objects ahead of it; it also keeps the list of the plane's cockpit cameras.
// ModernIndicatorCorvane is the green cockpit head-up display: crosshair, markers, a horizon
// line that rolls with the plane, an altitude ladder and the speed.
#include "aircombat/FlightSystemCorvane.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/core/Fields.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <vector>


enum class NavMode { Third = 0, Cockpit = 1, None = 2 };
TORMEVIK_ENUM_NAMES(NavMode, Third, Cockpit, None)

class IndicatorCorvane : public Behaviour {
public:
    std::vector<std::string> TargetTag;
    std::vector<std::shared_ptr<Texture>> NavTexture;
    std::shared_ptr<Texture> Crosshair;
    std::shared_ptr<Texture> Crosshair_in;
    Vector2 CrosshairOffset;
    Vector2 CrosshairOffset_in;
    float DistanceSee = 800;
    float Alpha = 0.7f;
    std::vector<Ref<Camera>> CockpitCamera;
    int PrimaryCameraIndex = 0;
    bool Show = true;
    NavMode Mode = NavMode::Third;
    Ref<FlightSystemCorvane> flight;
    Ref<Camera> CurrentCamera;

    template <class V>
    void describe(V& v) {
        v("TargetTag", TargetTag);
        v("NavTexture", NavTexture);
        v("Crosshair", Crosshair);
        v("Crosshair_in", Crosshair_in);
        v("CrosshairOffset", CrosshairOffset);
        v("CrosshairOffset_in", CrosshairOffset_in);
        v("DistanceSee", DistanceSee);
        v("Alpha", Alpha);
        v("CockpitCamera", CockpitCamera);
        v("PrimaryCameraIndex", PrimaryCameraIndex);
        v("Show", Show);
        v("Mode", Mode);
        v("flight", flight);
        v("CurrentCamera", CurrentCamera);
    }

    void DrawNavEnemy();
    void DrawTargetLockon(Transform& aimtarget, int type);

protected:
    void onCreate() override;
    void update() override;
    void onGui() override;
};

class ModernIndicatorCorvane : public IndicatorCorvane {
public:
    std::shared_ptr<Texture> HlineTexture;
    std::shared_ptr<Texture> HlineStepTexture;

    template <class V>
    void describe(V& v) {
        IndicatorCorvane::describe(v);
        v("HlineTexture", HlineTexture);
        v("HlineStepTexture", HlineStepTexture);
    }

protected:
    void onGui() override;
};

// Draws the texture with its centre at (x, y), halves rounded down to whole pixels.
void drawCentred(const Texture* texture, float x, float y);
