#pragma once
// How much a frame may cost the GPU: the share of the window's pixels the 3D views draw, how far
// objects are drawn and how the water is lit. The high quality draws everything at full size;
// the low one is for software rasterisers (a laptop without a working GPU driver, a virtual
// machine, remote desktop), where every pixel is paid for on the CPU.
#include <string>

struct RenderQuality {
    // The 3D views draw into a target this fraction of the window's size (each side), upscaled
    // before the GUI, which stays sharp at the window's size.
    float renderScale = 1;
    // Objects whose bounds lie wholly beyond this many metres are not drawn (0: the camera's far
    // plane alone decides). Scene fog is pulled in to end there, so nothing pops.
    float drawDistance = 0;
    // The water's sun glint and grazing light; off, water is lit as any surface.
    bool waterDetail = true;

    static RenderQuality high();
    static RenderQuality low();

    // In force for every renderer (high until set).
    static const RenderQuality& current();
    static void set(const RenderQuality& quality);

    bool operator==(const RenderQuality&) const = default;
};

// The quality levels a player picks from. Auto picks Low on a software rasteriser, else High.
enum class QualityLevel { Auto, Low, High };

// Whether a GL_RENDERER string names a software rasteriser (Mesa's llvmpipe, softpipe, or a
// driver that calls itself "Software").
bool isSoftwareRenderer(const std::string& glRenderer);
// The quality a level stands for on a renderer named glRenderer.
RenderQuality resolveQuality(QualityLevel level, const std::string& glRenderer);
