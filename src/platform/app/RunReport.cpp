/*
 * Collects the state of a run into one JSON value and writes it to disk. buildRunReport reads the
 * scene, the hooks, the audio and the log, and masks secrets as its last step. writeRunReport does
 * no masking of its own, so a report put together elsewhere has to go through maskSecrets first.
 */
#include "platform/app/RunReport.h"

#include "platform/app/AppHooks.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/app/SaveNotice.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/gui/UiGraphics.h"
#include "platform/sdk/Ads.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {
constexpr const char* kMask = "[hidden]";

// Only a value that is a secret is hidden: masking its text everywhere would also eat keys and
// ordinary values that merely contain it (a password "1" and every "1").
void maskAll(nlohmann::json& j, const std::vector<std::string>& secrets) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        for (const std::string& secret : secrets) {
            // Whole values only: with the secret "abc", "abc" is replaced and "abcd" stays. An
            // empty secret is skipped, or every empty string would be masked.
            if (!secret.empty() && s == secret) {
                j = kMask;
                // The assignment above ended the life of the string s refers to, so the loop must
                // not compare again.
                return;
            }
        }
    } else if (j.is_array() || j.is_object()) {
        for (auto& e : j)
            maskAll(e, secrets);
    }
}

// Shared by the tag counts, the texts and the sounds, so all three describe the same set of
// objects.
bool live(const SceneObject& o) {
    return !o.destroyPending() && o.activeInHierarchy();
}

// What a player hears now: every source's main clip that reaches the speakers, with its gain
// (the listener's volume included), so a muted game lists none.
nlohmann::json audioReport(const Scene& scene) {
    nlohmann::json heard = nlohmann::json::array();
    for (const auto& o : scene.objects()) {
        if (!live(*o)) continue;
        for (const AudioSource* s : o->getComponents<AudioSource>()) {
            const float gain = s->outputGain();
            if (gain <= 0 || !s->clip()) continue;
            heard.push_back({{"object", o->name()}, {"clip", s->clip()->name()}, {"gain", gain}});
        }
    }
    return {{"device", std::string(Audio::device().name())},
            {"volume", static_cast<float>(AudioListener::volume)},
            {"heard", std::move(heard)}};
}
}  // namespace

void maskSecrets(nlohmann::json& j) {
    const AppHooks& h = appHooks();
    // The hook is optional; without it the report is left as it is.
    if (h.secrets) maskAll(j, h.secrets());
}

nlohmann::json buildRunReport(Scene& scene, const ScriptOutcome& script) {
    const AppHooks& h = appHooks();
    nlohmann::json r;
    r["scene"] = scene.name();
    r["time"] = Time::timeAsDouble();
    r["frames"] = Time::frameCount();
    r["ads"] = {{"fullScreenShown", MobileAds::fullScreenShown()},
                {"fill", MobileAds::enabled() && !MobileAds::noFill()}};
    // An unset hook gives an empty object, so both keys are present in every report.
    r["global"] = h.sharedState ? h.sharedState() : nlohmann::json::object();
    r["store"] = h.storedEntries ? h.storedEntries() : nlohmann::json::object();

    std::map<std::string, int> perTag;
    nlohmann::json texts = nlohmann::json::object();
    for (const auto& o : scene.objects()) {
        if (!live(*o)) continue;
        ++perTag[o->tag()];
        const auto* t = o->getComponent<ui::Text>();
        if (!t || !t->enabled()) continue;
        // Names repeat across screens ("Label"): a repeated name lists its texts in scene order.
        auto it = texts.find(o->name());
        if (it == texts.end()) {
            texts[o->name()] = t->text;
        } else {
            // The second text under a name turns the string into an array: "A", then ["A","B"],
            // then further texts are appended. Readers of the report have to expect both forms.
            if (!it->is_array()) *it = nlohmann::json::array({*it});
            it->push_back(t->text);
        }
    }
    r["objects"] = perTag;
    r["ui"] = std::move(texts);
    r["audio"] = audioReport(scene);
    // The app's own line over the game (progress that cannot be saved), when it shows.
    if (const std::string notice = SaveNotice::text(); !notice.empty()) r["notice"] = notice;

    nlohmann::json s;
    // A run without a script counts as ok; line and message are present only after a failure.
    s["ok"] = script.given ? script.ok : true;
    if (script.given && !script.ok) {
        s["line"] = script.line;
        s["message"] = script.message;
    }
    r["script"] = std::move(s);

    const auto& lines = Log::lines();
    // With 250 lines from is 50 and the last 200 are kept. The comparison comes first because the
    // sizes are unsigned and 120 - 200 would wrap.
    const std::size_t from = lines.size() > kReportLogLines ? lines.size() - kReportLogLines : 0;
    r["log"] =
        std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
    // Has to stay behind the last section: anything added to r later would go out unmasked.
    maskSecrets(r);
    return r;
}

bool writeRunReport(const std::string& path, const nlohmann::json& report, std::string* error) {
    const fs::path target(path);
    const fs::path tmp = target.string() + ".part";
    std::error_code ec;
    // A bare file name has no parent to create. A failure here is not reported on its own; opening
    // the file below then fails and gives the error.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        // The replace handler puts a substitute character for invalid UTF-8, where the default
        // would throw and lose the report.
        f << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Closing flushes the buffer, so a write error such as a full disk shows in the test
        // below.
        f.close();
        if (!f) {
            if (error) *error = "cannot write " + tmp.string();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        // The message is taken before remove, which reuses ec.
        if (error) *error = "cannot write " + path + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}
