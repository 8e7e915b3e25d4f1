#pragma once
// Everything the engine keeps between calls (clock, screen, input, audio, store, SDK stand-ins,
// ...) lives in one engine context. Each module keeps its own state struct private to its
// source file and reaches it through get<T>(), which makes it on first use; the static façades
// (Time, Screen, Input, ...) read the current context. A test installs a fresh context with a
// Scope, so nothing one test leaves behind reaches the next.
//
// Not here: tables filled once at start-up and read-only after (component types, message
// handlers, asset kinds and caches of loaded art), and counters that only hand out unique ids.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// Something that can take over the screen between the player and the game (a full-screen ad).
// The engine frame drives it: while it covers the screen the game's clock stands still and the
// game hears no input.
class FrameStage {
public:
    virtual ~FrameStage() = default;
    // Start of a frame, before the game's clock moves: the frame's real length.
    virtual void beginFrame(float realSeconds) = 0;
    virtual bool coversScreen() const = 0;
    // After every input source has fed the frame and it has started.
    virtual void afterInput() = 0;
    // After the frame's GUI passes: draws above the game.
    virtual void drawOver() = 0;
};

class EngineContext {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The context every façade reads. There is always one: the process starts with its own.
    static EngineContext& current();

    // The module state of type T, made on first use and destroyed with the context (latest
    // made first).
    template <class T>
    T& get() {
        static const std::size_t id = newSlotId();
        if (id < slots_.size() && slots_[id].state) return *static_cast<T*>(slots_[id].state);
        return *static_cast<T*>(make(id, [] {
            return Slot{new T(), [](void* p) { delete static_cast<T*>(p); }};
        }));
    }

    // Stages the engine frame drives, in the order added. A stage removes itself before it
    // goes (usually from the destructor of the module state that added it).
    void addStage(FrameStage* stage);
    void removeStage(FrameStage* stage);
    const std::vector<FrameStage*>& stages() const { return stages_; }

    // Installs a fresh context for its lifetime, then puts the previous one back.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        EngineContext& context() { return *fresh_; }

    private:
        std::unique_ptr<EngineContext> fresh_;
        EngineContext* previous_;
    };

private:
    struct Slot {
        void* state = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    static std::size_t newSlotId();
    void* make(std::size_t id, Slot (*create)());

    std::vector<Slot> slots_;
    std::vector<std::size_t> madeOrder_;
    std::vector<FrameStage*> stages_;
};
