#pragma once
// The tormevik executable's main loop.
#include "platform/app/Options.h"

class Engine;

// Registers the scenes the build ships with, in build order.
void registerBuiltInScenes(Engine& engine);

// Runs the game as the options say; returns the process exit code.
int runApp(const Options& options);
