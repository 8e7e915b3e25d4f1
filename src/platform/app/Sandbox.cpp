// The scenes this build ships with (the physics sandbox lands with the physics module).
#include "platform/app/App.h"
#include "platform/core/Engine.h"

void registerBuiltInScenes(Engine& engine) {
    engine.registerScene("Sandbox", [](Scene& s) { s.createObject("Floor"); });
}
