#pragma once
// The GL back end's shaders. Written once for GLSL 3.30 core and GLSL ES 3.00: glslSource()
// puts the right #version line and precision statements in front, and the bodies use nothing
// ES 3.0 lacks (no geometry stages, no double precision, no implicit int/float conversions).
#include <string>

namespace render::gl {
std::string glslSource(const char* body, bool es);

// Meshes: instanced model matrix (attributes 4-7) and tint (8); lit or unlit; fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Camera-facing particle quads: corner (0), centre + size (1), colour (2), rotation (3).
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// The sky gradient on a full-screen triangle made from gl_VertexID.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Overlay quads in screen pixels from the top-left.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
}  // namespace render::gl
