#pragma once
// How a view's objects become draw calls; shared by every back end, so the null renderer
// reports exactly the calls the GL renderer makes.
//
// Opaque objects are grouped by material and mesh: one instanced call per pair. Transparent
// objects are drawn after them from back to front. By default each transparent pair is still
// one call: the pairs are ordered by their farthest object and each pair's instances run back
// to front. Strict order sorts every transparent object on its own and only merges neighbours;
// it is exact where transparent objects of different pairs cross, at the cost of more calls.
// Particle runs take their place among the transparent calls by their farthest particle.
// Additive calls (fire, flashes) come after every alpha-blended one: they commute, and drawn
// last they glow through the smoke around them instead of being darkened by it.
#include "platform/render/RenderView.h"

#include <cstdint>
#include <vector>

struct DrawBatch {
    enum class Kind { Opaque, Transparent, Particles };
    Kind kind = Kind::Opaque;
    const Mesh* mesh = nullptr;  // null for particles
    const Material* material = nullptr;
    std::uint32_t first = 0;  // into view.items (meshes) or view.particles
    std::uint32_t count = 0;
};

struct BatchOptions {
    bool instancing = true;  // false: one call per object (the baseline the benchmark compares)
    bool strictTransparentOrder = false;
};

// Reorders view.items into drawing order and lists the calls that draw them.
void planBatches(RenderView& view, const BatchOptions& options, std::vector<DrawBatch>& out);
