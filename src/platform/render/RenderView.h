#pragma once
// What the scene hands a back end for one camera: the camera's matrices and clear, the lights
// and fog, and the visible objects and particles. RenderWorld fills it; Renderer back ends draw
// it and may reorder its lists.
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderSettings.h"

#include <cstdint>
#include <string>
#include <vector>

class Mesh;
class Material;

enum class CameraClearFlags {
    Sky,         // the scene's sky (RenderSettings), then the scene
    SolidColor,  // the camera's background colour
    DepthOnly,   // keeps what earlier cameras drew; a gun camera over the world camera
    Nothing,
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4x4 model;
    Color tint = Color::white();
    float depth = 0;  // distance along the view direction to the bounds centre
};

struct ParticleQuad {
    Vector3 position;    // world
    float size = 1;      // edge length in world units
    float rotation = 0;  // radians, in the screen plane
    Color color = Color::white();
};

// A run of view.particles drawn with one material.
struct ParticleRun {
    const Material* material = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    float depth = 0;  // the farthest particle of the run
};

struct ViewLighting {
    Color ambient;
    Vector3 sunDirection{0, -1, 0};  // the way the light travels
    Color sun = Color::black();      // colour times intensity; black when there is no sun
    RenderSettings settings;
};

struct RenderView {
    std::string cameraName;
    float cameraDepth = 0;
    Matrix4x4 view;        // world to camera (camera looks down +z)
    Matrix4x4 projection;  // camera to clip
    Vector3 eye;
    Vector3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    Rect viewport{0, 0, 1, 1};  // normalised, from the bottom-left
    CameraClearFlags clear = CameraClearFlags::Sky;
    Color background;
    ViewLighting lighting;

    std::vector<DrawItem> items;  // opaque and transparent
    std::vector<ParticleQuad> particles;
    std::vector<ParticleRun> particleRuns;

    void clearLists() {
        items.clear();
        particles.clear();
        particleRuns.clear();
    }
};
