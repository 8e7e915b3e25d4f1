#pragma once
// The window's input back end: turns SDL events into InputState events. Internal to the
// engine: only the app loop includes this header (game code reads Input).
//
// Per frame, in Engine::beforeFrame: poll SDL, hand every event to feed(), then beginFrame().
#include "platform/input/Input.h"

#include <cstdint>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

class SdlInput {
public:
    explicit SdlInput(InputState& target = Input::state()) : state_(target) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts SDL's game-controller support: pads already plugged in, and every one plugged in
    // later, then arrive as added events. False (and a log line) when SDL cannot offer it.
    bool enableGameControllers();

    // True when the event was input (keys, mouse, fingers, focus loss) and was taken.
    bool feed(const SDL_Event& event);
    // Grabs and hides the pointer (on) so motion arrives as relative deltas for aiming.
    void setRelativeMouseMode(bool on);
    // Applies the game's relative-mouse request when it changed, then starts the input frame.
    void beginFrame(float unscaledDeltaTime);

private:
    struct Finger {
        std::int64_t device;
        std::int64_t finger;
        int id;
    };
    int fingerId(std::int64_t device, std::int64_t finger, bool allocate);
    void releaseFinger(int id);

    struct Controller {
        int instance;
        _SDL_GameController* handle;
    };
    void openController(int deviceIndex);
    void closeController(int instance);

    InputState& state_;
    bool relative_ = false;
    bool controllersStarted_ = false;
    std::vector<Finger> fingers_;
    std::vector<Controller> controllers_;
};
