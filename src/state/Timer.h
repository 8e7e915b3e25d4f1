#pragma once
// Counts the mission's time down, blinks the label in its last six seconds and loses the
// mission at zero.
#include "platform/core/Behaviour.h"
#include "platform/core/Screen.h"
#include "platform/gui/GuiStyle.h"
#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

#include <optional>

class Timer : public Behaviour {
public:
    float targetTime = 10;
    GuiStyle style;
    bool ShowlLabel = true;
    // The half width is taken once, when the component is made, as whole pixels.
    Rect rectTime{static_cast<float>(Screen::width() / 2), 70, 150, 100};

    template <class V>
    void describe(V& v) {
        v("targetTime", targetTime);
        v("style", style);
        v("ShowlLabel", ShowlLabel);
        v("rectTime", rectTime);
    }

    void ShowTime();
    void HideTime();
    // A new mission's countdown: the time, the steady label and the style's own colour again
    // (the red of the last six seconds belongs to the mission that ran out).
    void StartMission(float seconds);
    // The label as drawn: "Time Left: " and the time left with two decimals.
    const std::string& labelText() const;

protected:
    void onStart() override;
    void update() override;
    void onGui() override;

private:
    std::optional<Color> colorBeforeRed_;
    // The drawn label, rebuilt only when its text changes: the countdown moves every frame but
    // the string need not be allocated again each time.
    mutable GuiContent label_;
    mutable std::optional<float> labelFor_;
};
