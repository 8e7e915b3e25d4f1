/*
 * Builds two JSON reports and hands the app its callbacks into the game. Shared state is gathered
 * by letting describeGlobal visit a JsonFields, which writes each field under its name; stored
 * entries come from walking their table. installAutomationHooks bundles both with the mission
 * flags, the autoplayer factory and the store check, and the flags are read when a callback runs,
 * not at install.
 */
#include "game/AutomationHooks.h"

#include "game/Autoplay.h"
#include "game/GlobalFields.h"
#include "platform/app/AppHooks.h"
#include "state/GameEntries.h"
#include "state/Global.h"
#include "state/StoreCheck.h"
#include "state/StoredEntries.h"

#include <cstdlib>

namespace {
struct JsonFields {
    nlohmann::json& out;
    // Floats bypass this template: for an equally good match the compiler prefers the non-template
    // overload below.
    template <class T>
    void operator()(const char* name, const T& value) {
        out[name] = value;
    }
    // As the float reads (0.8), not as its double widening (0.800000011920929).
    void operator()(const char* name, float value) {
        out[name] = std::strtod(storedFloatText(value).c_str(), nullptr);
    }
};
}  // namespace

nlohmann::json sharedStateJson() {
    nlohmann::json out = nlohmann::json::object();
    JsonFields v{out};
    describeGlobal(v);
    return out;
}

nlohmann::json storedEntriesJson() {
    nlohmann::json out = nlohmann::json::object();
    nlohmann::json plain = nlohmann::json::object();
    for (const LogicalEntry& e : allStoredEntries()) {
        if (!storedEntryPresent(e)) continue;
        const auto value = readStoredEntry(e);
        (e.plain ? plain : out)[e.key] = value ? nlohmann::json(*value) : nlohmann::json();
    }
    // Set after the loop, so no entry outside the plain group may use the key "plain": this would
    // overwrite it.
    out["plain"] = std::move(plain);
    return out;
}

void installAutomationHooks() {
    AppHooks h;
    h.sharedState = sharedStateJson;
    h.storedEntries = storedEntriesJson;
    h.isSuccess = [] { return Global::isSuccess; };
    h.isGameOver = [] { return Global::isGameOver; };
    h.makeAutoplayer = [](bool demo) -> std::unique_ptr<Autoplayer> {
        return std::make_unique<AutoplayBot>(demo);
    };
    h.secrets = [] { return std::vector<std::string>{Global::PASSWORD}; };
    h.checkStore = [](const SettingsStore& s) { return checkStoredEntries(s); };
    setAppHooks(std::move(h));
}
