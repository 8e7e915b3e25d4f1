#pragma once
// How a surface looks: a colour, an optional texture with offset and scale (scroll the offset
// to move water or a conveyor), lit or unlit, transparent (alpha-blended, drawn after the opaque
// scene from back to front) and double-sided. Objects sharing one material and one mesh are
// drawn together, so share materials rather than copying them. Named vectors carry extra
// per-material parameters that game code hands to the shading (a camera position for water).
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

class Material {
public:
    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture> texture;  // null samples white
    Vector2 textureOffset{0, 0};
    Vector2 textureScale{1, 1};
    bool transparent = false;  // alpha blending by color.a * texture alpha; no depth writes
    bool additive = false;     // with transparent: adds its colour (fire, flashes, sparks)
    bool lit = true;           // sun and ambient light; unlit shows the colour as it is
    bool doubleSided = false;  // back faces drawn too (leaves, flags, the inside of a tent)

    template <class V>
    void describe(V& v) {
        v("color", color);
        v("texture", texture);
        v("textureOffset", textureOffset);
        v("textureScale", textureScale);
        v("transparent", transparent);
        v("additive", additive);
        v("lit", lit);
        v("doubleSided", doubleSided);
    }

    // A named vector parameter; zero when it was never set.
    void setVector(std::string_view key, Vector4 value) { vectors_[std::string(key)] = value; }
    Vector4 getVector(std::string_view key) const {
        auto it = vectors_.find(key);
        return it == vectors_.end() ? Vector4{} : it->second;
    }
    bool hasVector(std::string_view key) const { return vectors_.find(key) != vectors_.end(); }

    Material() = default;
    explicit Material(Color c, bool isLit = true) : color(c), lit(isLit) {}

    static std::shared_ptr<Material> create(Color c, bool isLit = true) {
        return std::make_shared<Material>(c, isLit);
    }
    static std::shared_ptr<Material> createTransparent(Color c, bool isLit = true) {
        auto m = std::make_shared<Material>(c, isLit);
        m->transparent = true;
        return m;
    }
    static std::shared_ptr<Material> createTextured(std::shared_ptr<Texture> t, bool isLit = true) {
        auto m = std::make_shared<Material>(Color::white(), isLit);
        m->texture = std::move(t);
        return m;
    }

private:
    std::map<std::string, Vector4, std::less<>> vectors_;
};
