#pragma once
// Draws a mesh with a material at its object's transform. Renderers sharing a mesh and a
// material are drawn in one instanced call; color tints this object alone without breaking
// the batch.
#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <cstddef>
#include <memory>

class MeshRenderer final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    Color color = Color::white();  // per-object tint, multiplied into the material colour
    bool castShadows = false;      // no shadows are drawn yet
    bool receiveShadows = false;

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), material(std::move(mat)) {}
    MeshRenderer(const MeshRenderer& other);

    template <class V>
    void describe(V& v) {
        v("mesh", mesh);
        v("material", material);
        v("color", color);
        v("castShadows", castShadows);
        v("receiveShadows", receiveShadows);
    }

    // World-space box around the transformed mesh (the object's position when it has none).
    Bounds bounds() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    std::size_t worldIndex_ = static_cast<std::size_t>(-1);
};
