/*
 * Watches the settings store for a failed save, retries it at intervals and draws one line about
 * it. update drives the retries, text picks the message from the store's present state, and draw
 * shows that message. The retry timer belongs to the current EngineContext, not to the process.
 */
#include "platform/app/SaveNotice.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Screen.h"
#include "platform/gui/TextLayout.h"
#include "platform/render/Renderer.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>

namespace {
struct NoticeState {
    float sinceTry = 0;
};
float& sinceTry() {
    return EngineContext::current().get<NoticeState>().sinceTry;
}

// Goes by the wording of the reason, so a store that words it differently gets the general
// message.
bool full(const std::string& why) {
    return why.find("full") != std::string::npos || why.find("no space") != std::string::npos;
}
}  // namespace

namespace SaveNotice {
void update(float dt) {
    SettingsStore& store = Settings::store();
    // A read-only store is not retried. Resetting the timer gives a later problem the full
    // interval before its first retry.
    if (store.saveProblem().empty() || !store.readOnlyReason().empty()) {
        sinceTry() = 0;
        return;
    }
    sinceTry() += dt;
    if (sinceTry() < kRetrySeconds) return;
    sinceTry() = 0;
    store.save();
}

std::string text() {
    const SettingsStore& store = Settings::store();
    if (!store.readOnlyReason().empty())
        return "Progress is not saved: the saved file is from a newer version of the game";
    const std::string& why = store.saveProblem();
    if (why.empty()) return {};
    if (full(why)) return "Progress cannot be saved until disk space is freed - retrying";
    return "Progress cannot be saved (" + why + ") - retrying";
}

void draw() {
    Renderer* r = Renderer::current();
    const std::string line = text();
    if (!r || line.empty()) return;
    const float w = static_cast<float>(Screen::width());
    // 5% of the height, at least 28: a 720 pixel screen gets a bar of 36 and text of 18.
    const float h = std::max(28.0f, static_cast<float>(Screen::height()) * 0.05f);
    const Rect bar{0, 0, w, h};
    r->drawQuad(bar, Color{0.55f, 0.08f, 0.06f, 0.9f});
    TextSettings t;
    t.fontSize = static_cast<int>(h * 0.5f);
    t.fontStyle = FontStyle::Bold;
    t.alignment = TextAnchor::MiddleCenter;
    TextLayout::build(line, bar, t).draw(Color::white());
}
}  // namespace SaveNotice
