#pragma once
// The GL back end's shaders. Written once for GLSL 3.30 core and GLSL ES 3.00: glslSource()
// puts the right #version line and precision statements in front, and the bodies use nothing
// ES 3.0 lacks (no geometry stages, no double precision, no implicit int/float conversions).
#include <string>

namespace render::gl {
// defines go after the version line ("#define LIT 1\n...").
std::string glslSource(const char* body, bool es, const std::string& defines = {});

// Meshes: instanced model matrix (attributes 4-7) and tint (8). Both stages take FOG_MODE
// (0-3), LIT, WATER and TWO_SIDED (0 or 1; a double-sided surface lit per vertex) as defines.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Camera-facing particle quads: corner (0), centre + size (1), colour (2), rotation (3).
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// The sky gradient on a full-screen triangle made from gl_VertexID.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Flat colour for measuring the fill floor (with the mesh or particle vertex stage).
extern const char* const kFlatFragment;
// The views' smaller target stretched over the window (a full-screen triangle).
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;
// Overlay quads in screen pixels from the top-left.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
}  // namespace render::gl
