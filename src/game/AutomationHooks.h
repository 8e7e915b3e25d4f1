#pragma once
// The game's side of the app's automation: shared state and saved progress for the run report,
// the mission flags for scripts, and the autoplay bot. main() installs it.
#include <nlohmann/json.hpp>

nlohmann::json sharedStateJson();
// Every entry of the stored-entry table that is present, in the clear; the plain entries
// under "plain". An entry that cannot be decrypted reads as null.
nlohmann::json storedEntriesJson();
void installAutomationHooks();
