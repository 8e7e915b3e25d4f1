#include "platform/sdk/AdOverlay.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Screen.h"
#include "platform/gui/TextLayout.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Ads.h"

#include <SDL.h>

#include <algorithm>

namespace {
void text(const char* s, const Rect& box, int px, Color color) {
    TextSettings t;
    t.fontSize = px;
    t.fontStyle = FontStyle::Bold;
    t.alignment = TextAnchor::MiddleCenter;
    TextLayout::build(s, box, t).draw(color);
}

// The ad's place in the engine frame, one per context that uses ads.
class AdStage final : public FrameStage {
public:
    AdStage() : context_(EngineContext::current()) { context_.addStage(this); }
    ~AdStage() override { context_.removeStage(this); }
    AdStage(const AdStage&) = delete;
    AdStage& operator=(const AdStage&) = delete;

    void beginFrame(float realSeconds) override { MobileAds::update(realSeconds); }
    bool coversScreen() const override { return MobileAds::fullScreenAdShowing(); }
    void afterInput() override {
        InputState& input = Input::state();
        input.setMuted(false);
        const bool covered = MobileAds::fullScreenAdShowing();
        if (covered) AdOverlay::handleInput(input);
        // The press that closed the ad was the ad's, not the game's.
        input.setMuted(covered);
    }
    void drawOver() override { AdOverlay::draw(); }

private:
    EngineContext& context_;
};
}  // namespace

namespace AdOverlay {
Rect closeButtonRect() {
    // Top left: no game screen keeps a button there (the pause button sits top right), so a
    // press meant for the ad never lands on the game once the ad has gone, nor the other way.
    const float size = std::max(40.0f, static_cast<float>(Screen::height()) * 0.07f);
    return {size * 0.4f, size * 0.4f, size, size};
}

void attachToFrame() {
    EngineContext::current().get<AdStage>();
}

void handleInput(const InputState& input) {
    if (!MobileAds::fullScreenAdShowing()) return;
    // Input reads from the bottom-left, the overlay is laid out from the top-left.
    const auto onButton = [](Vector2 p) {
        return closeButtonRect().contains({p.x, static_cast<float>(Screen::height()) - p.y});
    };
    if (input.buttonReleased(0) && onButton(input.mousePosition())) {
        MobileAds::tapCloseButton();
        return;
    }
    for (const Touch& t : input.touches()) {
        if (t.phase == TouchPhase::Ended && onButton(t.position)) {
            MobileAds::tapCloseButton();
            return;
        }
    }
}

bool handleEvent(const SDL_Event& e) {
    if (!MobileAds::fullScreenAdShowing()) return false;
    switch (e.type) {
        case SDL_MOUSEBUTTONUP: {
            const Rect r = closeButtonRect();
            // SDL reports window units; the screen is in drawable pixels (high-DPI).
            int ww = 0, wh = 0;
            SDL_GetWindowSize(SDL_GetWindowFromID(e.button.windowID), &ww, &wh);
            const float sx = ww > 0 ? static_cast<float>(Screen::width()) / ww : 1;
            const float sy = wh > 0 ? static_cast<float>(Screen::height()) / wh : 1;
            if (!r.contains({e.button.x * sx, e.button.y * sy})) return false;  // a release
            MobileAds::tapCloseButton();
            return true;
        }
        case SDL_FINGERUP: {
            const Rect r = closeButtonRect();
            if (!r.contains({e.tfinger.x * Screen::width(), e.tfinger.y * Screen::height()}))
                return false;  // a release
            MobileAds::tapCloseButton();
            return true;
        }
        // Releases go on to the input state, muted while the ad is up: a key, button or finger
        // held when the ad came up would otherwise stay held after it closes. Releasing one
        // that is not held changes nothing.
        case SDL_KEYUP:
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
            return true;
        default:
            return false;  // window events still reach the window
    }
}

void draw() {
    Renderer* r = Renderer::current();
    if (!r || !MobileAds::fullScreenAdShowing()) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    r->drawQuad({0, 0, w, h}, Color{0.05f, 0.06f, 0.08f, 0.96f});
    r->drawQuad({w * 0.2f, h * 0.25f, w * 0.6f, h * 0.5f}, Color{0.85f, 0.72f, 0.25f, 1});
    text("Advertisement", {w * 0.2f, h * 0.25f, w * 0.6f, h * 0.5f},
         std::max(18, Screen::height() / 14), Color{0.1f, 0.1f, 0.1f, 1});
    if (MobileAds::closeButtonVisible()) {
        const Rect c = closeButtonRect();
        r->drawQuad(c, Color{0.9f, 0.9f, 0.9f, 1});
        text("X", c, static_cast<int>(c.height * 0.6f), Color{0.1f, 0.1f, 0.1f, 1});
    }
}
}  // namespace AdOverlay
