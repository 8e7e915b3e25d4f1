#include "platform/core/EngineContext.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {
EngineContext* gCurrent = nullptr;
}

EngineContext::EngineContext() = default;

EngineContext::~EngineContext() {
    // Latest first: a state made later may lean on one made before it. A destructor may still
    // reach for other state, so each slot is taken out of the table before it goes.
    while (!madeOrder_.empty()) {
        const std::size_t id = madeOrder_.back();
        madeOrder_.pop_back();
        const Slot gone = std::exchange(slots_[id], Slot{});
        gone.destroy(gone.state);
    }
    if (gCurrent == this) gCurrent = nullptr;
}

EngineContext& EngineContext::current() {
    if (!gCurrent) {
        // The process's own context goes at exit like any static: an open store closes its
        // file then.
        static EngineContext process;
        gCurrent = &process;
    }
    return *gCurrent;
}

std::size_t EngineContext::newSlotId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void* EngineContext::make(std::size_t id, Slot (*create)()) {
    // Made before the table grows: a state's constructor may make other states.
    const Slot made = create();
    if (id >= slots_.size()) slots_.resize(id + 1);
    slots_[id] = made;
    madeOrder_.push_back(id);
    return made.state;
}

void EngineContext::addStage(FrameStage* stage) {
    if (std::find(stages_.begin(), stages_.end(), stage) == stages_.end()) stages_.push_back(stage);
}

void EngineContext::removeStage(FrameStage* stage) {
    stages_.erase(std::remove(stages_.begin(), stages_.end(), stage), stages_.end());
}

EngineContext::Scope::Scope() : fresh_(std::make_unique<EngineContext>()), previous_(&current()) {
    gCurrent = fresh_.get();
}

EngineContext::Scope::~Scope() {
    // Torn down while still current, so what its states' destructors reach is their own.
    fresh_.reset();
    gCurrent = previous_;
}
