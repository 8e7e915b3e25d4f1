/*
 * Keeps the hooks in the current engine context; installing replaces the whole set at once.
 */
#include "platform/app/AppHooks.h"

#include "platform/core/EngineContext.h"
namespace {
AppHooks& hooks() {
    return EngineContext::current().get<AppHooks>();
}
}  // namespace

void setAppHooks(AppHooks h) {
    hooks() = std::move(h);
}

const AppHooks& appHooks() {
    return hooks();
}
