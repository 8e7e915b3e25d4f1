#pragma once
// Makes the game's assets nameable in content: generated textures and sounds, primitive
// meshes, and the materials, clips and animators that content folders describe.
#include <string>

// Also makes every engine component known to content by name.
void registerGameAssets(const std::string& artDir);
void registerEngineComponents();
