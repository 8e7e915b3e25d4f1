#pragma once
// A body of water: a subdivided plane on its object, its vertices moved by a sum of sine waves
// whenever the mesh is asked for at a new time (so only when something draws it), its texture
// scrolled each frame. waveHeight() evaluates exactly the waves it draws, so
// floating props bob with the surface the player sees. Keep the object unscaled and level
// (turn it about y if you like) and set size instead.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

struct WaterWave {
    Vector2 direction{1, 0};  // travel direction across x, z (normalised when used)
    float amplitude = 0.2f;   // metres
    float wavelength = 12;    // metres
    float speed = 2;          // metres per second
    float phase = 0;          // radians
};

class Water final : public Behaviour {
public:
    Vector2 size{200, 200};  // metres along x and z, centred on the object
    int resolution = 64;     // quads along each side
    std::vector<WaterWave> waves = defaultWaves();
    Vector2 textureScrollSpeed{0.01f, 0.006f};  // texture offset per second
    std::shared_ptr<Material> material = defaultMaterial();

    Water() = default;
    Water(const Water& other);  // settings only; the copy builds its own mesh

    template <class V>
    void describe(V& v) {
        v("size", size);
        v("resolution", resolution, FieldRange{1, 512});  // (n+1)^2 vertices
        v("textureScrollSpeed", textureScrollSpeed);
    }

    // Height of the surface above the water object's own height at world (x, z) at game time
    // time, multiplied by fade (1 follows the waves fully, 0 is flat water).
    float waveHeight(Vector3 worldPoint, float time, float fade = 1) const;
    // The same at the current game time.
    float waveHeight(Vector3 worldPoint) const;
    // World y of the surface at world (x, z) now.
    float surfaceHeight(Vector3 worldPoint) const;

    // Length of one grid cell in metres (the longer side over the resolution): waves under
    // three cells long are drawn weaker, under two not at all.
    float cellSize() const;

    // The mesh animated to the current game time (local space, centred on the object).
    const std::shared_ptr<Mesh>& mesh() const;

    static std::vector<WaterWave> defaultWaves();
    // Blue-green, slightly transparent, with a rippled texture.
    static std::shared_ptr<Material> defaultMaterial();

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    const std::shared_ptr<Mesh>& plane() const;  // built for the current size and resolution
    void animate(float time) const;
    void scrollTexture(float time);

    mutable std::shared_ptr<Mesh> mesh_;
    mutable Vector2 builtSize_;
    mutable int builtResolution_ = 0;
    // The time and transform version the vertices were last moved for.
    mutable bool animated_ = false;
    mutable float animatedTime_ = 0;
    mutable std::uint64_t animatedPose_ = 0;
};
