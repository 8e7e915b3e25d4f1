/*
 * Holds the one process-wide AppHooks, whose functions are empty until installed.
 */
#include "platform/app/AppHooks.h"

namespace {
AppHooks& hooks() {
    static AppHooks h;
    return h;
}
}  // namespace

void setAppHooks(AppHooks h) {
    hooks() = std::move(h);
}

const AppHooks& appHooks() {
    return hooks();
}
