#include "platform/render/Batching.h"

#include "platform/render/Material.h"

#include <algorithm>
#include <unordered_map>

namespace {
bool isTransparent(const DrawItem& i) {
    return i.material->transparent;
}

struct PairHash {
    std::size_t operator()(const std::pair<const Mesh*, const Material*>& p) const {
        return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
    }
};

// Consecutive items of one pair become one call (or one call each without instancing).
void emitRuns(const std::vector<DrawItem>& items, std::size_t begin, std::size_t end,
              DrawBatch::Kind kind, bool instancing, std::vector<DrawBatch>& out) {
    for (std::size_t i = begin; i < end;) {
        std::size_t j = i + 1;
        if (instancing) {
            while (j < end && items[j].mesh == items[i].mesh &&
                   items[j].material == items[i].material)
                ++j;
        }
        out.push_back({kind, items[i].mesh, items[i].material, static_cast<std::uint32_t>(i),
                       static_cast<std::uint32_t>(j - i)});
        i = j;
    }
}
}  // namespace

void planBatches(RenderView& view, const BatchOptions& options, std::vector<DrawBatch>& out) {
    out.clear();
    auto& items = view.items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const DrawItem& i) { return !i.mesh || !i.material; }),
                items.end());
    const auto split = std::partition(items.begin(), items.end(),
                                      [](const DrawItem& i) { return !isTransparent(i); });
    const std::size_t opaqueEnd = static_cast<std::size_t>(split - items.begin());

    // Opaque: by material, then mesh; near to far inside a pair so early depth tests help.
    std::sort(items.begin(), split, [](const DrawItem& a, const DrawItem& b) {
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.depth < b.depth;
    });
    emitRuns(items, 0, opaqueEnd, DrawBatch::Kind::Opaque, options.instancing, out);

    // Transparent: far to near.
    std::stable_sort(split, items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    if (!options.strictTransparentOrder) {
        // Each pair keeps the rank of its farthest object; instances stay far to near.
        std::unordered_map<std::pair<const Mesh*, const Material*>, std::size_t, PairHash> rank;
        std::vector<std::pair<std::size_t, DrawItem>> keyed;
        keyed.reserve(items.size() - opaqueEnd);
        for (auto it = split; it != items.end(); ++it) {
            const auto r = rank.try_emplace({it->mesh, it->material}, rank.size()).first->second;
            keyed.emplace_back(r, *it);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t k = 0; k < keyed.size(); ++k)
            items[opaqueEnd + k] = keyed[k].second;
    }
    std::vector<DrawBatch> transparent;
    emitRuns(items, opaqueEnd, items.size(), DrawBatch::Kind::Transparent, options.instancing,
             transparent);

    // Merge transparent calls and particle runs, farthest first.
    auto farthest = [&](const DrawBatch& b) {
        float d = items[b.first].depth;
        for (std::uint32_t k = 1; k < b.count; ++k)
            d = std::max(d, items[b.first + k].depth);
        return d;
    };
    std::vector<std::pair<float, DrawBatch>> late;
    late.reserve(transparent.size() + view.particleRuns.size());
    for (const DrawBatch& b : transparent)
        late.emplace_back(farthest(b), b);
    for (const ParticleRun& r : view.particleRuns) {
        if (r.count == 0) continue;
        late.emplace_back(
            r.depth, DrawBatch{DrawBatch::Kind::Particles, nullptr, r.material, r.first, r.count});
    }
    // Additive calls only add light, so their order among themselves does not matter; they go
    // after the alpha-blended ones so smoke never darkens the fire inside it.
    std::stable_sort(late.begin(), late.end(), [](const auto& a, const auto& b) {
        const bool addA = a.second.material->additive, addB = b.second.material->additive;
        if (addA != addB) return addB;
        return a.first > b.first;
    });
    for (const auto& l : late)
        out.push_back(l.second);
}
