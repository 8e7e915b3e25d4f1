#pragma once
// What the game lends the app's automation: its shared state and saved progress for the run
// report, its mission-end flags for scripts, and its autoplay bot. main() installs them, so the
// app never includes a game header.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class InputState;
class SettingsStore;

// A player made of code. It may read the scene but acts only through input.
class Autoplayer {
public:
    virtual ~Autoplayer() = default;
    // Called at the start of every frame, before the input frame begins: feed this frame's
    // presses, releases and mouse motion. dt is the frame's unscaled length.
    virtual void feed(InputState& input, float dt) = 0;
    // Lets go of everything it holds (autoplay off, end of the run).
    virtual void release(InputState& input) = 0;
};

struct AppHooks {
    std::function<nlohmann::json()> sharedState;    // every shared-state field by name
    std::function<nlohmann::json()> storedEntries;  // saved progress in the clear
    std::function<bool()> isSuccess;
    std::function<bool()> isGameOver;
    // demo: also press through the menus and result screens, level after level.
    std::function<std::unique_ptr<Autoplayer>(bool demo)> makeAutoplayer;
    // Texts that must never reach a report (the settings password).
    std::function<std::vector<std::string>()> secrets;
    // Looks over the saved values before the game uses the file: a reason rejects it (see
    // SettingsStore::OpenOptions::check).
    std::function<std::string(const SettingsStore&)> checkStore;
};

void setAppHooks(AppHooks hooks);
const AppHooks& appHooks();
