#include "platform/render/Water.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderWorld.h"

#include <cmath>

namespace {
// Angular numbers of one wave: k across space, omega in time, its unit direction, its height
// and its phase.
struct WaveTerms {
    float k, omega, dx, dz, amplitude, phase;
};
// A wave shorter than about three grid cells cannot be drawn by the mesh: sampled that coarsely
// it turns into jagged facets and dark patches. It fades out between three and two cells, and
// waveHeight uses the same terms, so floating things ride the surface that is drawn.
WaveTerms terms(const WaterWave& w, float cell) {
    const Vector2 d = w.direction.normalized();
    const float wavelength = std::max(w.wavelength, 0.01f);
    const float k = 2 * Mathf::PI / wavelength;
    const float drawable = cell > 0 ? Mathf::clamp01(wavelength / cell - 2) : 1;
    return {k, k * w.speed, d.x, d.y, w.amplitude * drawable, w.phase};
}

// One wave's height at world (x, z) at a time, and its slopes along x and z.
struct WaveSample {
    float h, hx, hz;
};
inline WaveSample sample(const WaveTerms& w, float x, float z, float time) {
    // Subtracting omega * time makes crests travel along the direction when speed is positive.
    const float arg = w.k * (w.dx * x + w.dz * z) - w.omega * time + w.phase;
    // The sine's derivative along the wave; multiplied by the direction's parts it gives the
    // slopes along x and z.
    const float c = w.amplitude * w.k * std::cos(arg);
    return {w.amplitude * std::sin(arg), c * w.dx, c * w.dz};
}
}  // namespace

// The material pointer is shared with the original, so scrolling either one moves the same
// textureOffset.
Water::Water(const Water& other)
    : Behaviour(other),
      size(other.size),
      resolution(other.resolution),
      waves(other.waves),
      textureScrollSpeed(other.textureScrollSpeed),
      material(other.material) {}

std::vector<WaterWave> Water::defaultWaves() {
    // Three long swells from slightly different directions and one short chop.
    return {{{1.0f, 0.3f}, 0.22f, 18, 3.0f, 0.0f},
            {{-0.4f, 1.0f}, 0.14f, 11, 2.2f, 1.3f},
            {{0.8f, -0.7f}, 0.08f, 6.5f, 1.6f, 2.1f},
            {{0.2f, 1.0f}, 0.03f, 2.3f, 1.0f, 0.4f}};
}

std::shared_ptr<Material> Water::defaultMaterial() {
    static const std::shared_ptr<Material> material = [] {
        const int n = 64;
        Image img(n, n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Tileable ripples: sums of whole periods across the tile.
                const float u = 2 * Mathf::PI * x / n, v = 2 * Mathf::PI * y / n;
                // The swings add up to 0.36, so r stays between 0.14 and 0.86 and the red channel
                // between about 0.83 and 0.97.
                const float r = 0.5f + 0.18f * std::sin(u * 2 + std::sin(v * 3)) +
                                0.12f * std::sin(v * 5 + std::cos(u * 2)) +
                                0.06f * std::sin((u + v) * 7);
                const float c = Mathf::clamp01(r);
                img.setPixel(x, y, Color(0.80f + 0.2f * c, 0.90f + 0.1f * c, 1.0f, 1.0f));
            }
        }
        auto m = std::make_shared<Material>(Color(0.16f, 0.36f, 0.44f, 0.86f));
        m->name = "Water";
        m->texture = Texture::fromImage(std::move(img), TextureFilter::Trilinear);
        m->textureScale = {20, 20};
        m->transparent = true;
        return m;
    }();
    return material;
}

float Water::waveHeight(Vector3 p, float time, float fade) const {
    float h = 0;
    for (const WaterWave& w : waves)
        h += sample(terms(w, cellSize()), p.x, p.z, time).h;
    return h * fade;
}

float Water::cellSize() const {
    return std::max(size.x, size.y) / static_cast<float>(std::max(resolution, 1));
}

float Water::waveHeight(Vector3 p) const {
    return waveHeight(p, Time::time());
}

// Only x and z of the point count; its y is ignored.
float Water::surfaceHeight(Vector3 p) const {
    return transform().position().y + waveHeight(p, Time::time());
}

const std::shared_ptr<Mesh>& Water::plane() const {
    // Compares the requested resolution, not the clamped r, so a resolution of 0 builds a single
    // quad once instead of rebuilding on each call.
    if (!mesh_ || builtResolution_ != resolution || !(builtSize_ == size)) {
        const int r = std::max(resolution, 1);
        mesh_ = Mesh::plane(size, r, r);
        mesh_->name = "Water";
        mesh_->dynamic = true;
        builtResolution_ = resolution;
        builtSize_ = size;
        // A new grid is flat, so it must be animated even if the time and pose have not changed.
        animated_ = false;
    }
    return mesh_;
}

const std::shared_ptr<Mesh>& Water::mesh() const {
    const std::shared_ptr<Mesh>& m = plane();
    const float now = Time::time();
    // Further calls at the same time and pose reuse the vertices. Waves edited meanwhile show at
    // the next change of either.
    if (!animated_ || animatedTime_ != now || animatedPose_ != transform().version()) animate(now);
    return m;
}

void Water::animate(float time) const {
    Mesh& m = *plane();
    const Transform& t = transform();
    const float scaleY = std::fabs(t.lossyScale().y) > 1e-6f ? t.lossyScale().y : 1.0f;
    // The same sums as waveHeight, with each wave's terms worked out once, and the slopes for
    // the normals.
    std::vector<WaveTerms> wt;
    wt.reserve(waves.size());
    for (const WaterWave& w : waves)
        wt.push_back(terms(w, cellSize()));
    auto& pos = m.editPositions();
    auto& nrm = m.editNormals();
    for (std::size_t i = 0; i < pos.size(); ++i) {
        Vector3 local = pos[i];
        local.y = 0;
        const Vector3 world = t.transformPoint(local);
        float h = 0, hx = 0, hz = 0;
        for (const WaveTerms& w : wt) {
            const WaveSample s = sample(w, world.x, world.z, time);
            h += s.h;
            hx += s.hx;
            hz += s.hz;
        }
        local.y = h / scaleY;
        pos[i] = local;
        nrm[i] = t.inverseTransformDirection(Vector3{-hx, 1, -hz}.normalized());
    }
    m.markChanged();
    animated_ = true;
    animatedTime_ = time;
    animatedPose_ = t.version();
}

void Water::scrollTexture(float time) {
    if (material && (textureScrollSpeed.x != 0 || textureScrollSpeed.y != 0)) {
        // Dropping whole turns keeps the offset small, and the jump is unseen on a repeating
        // texture: 0.01 per second after 130 s gives 0.3, not 1.3.
        material->textureOffset = {std::fmod(textureScrollSpeed.x * time, 1.0f),
                                   std::fmod(textureScrollSpeed.y * time, 1.0f)};
    }
}

void Water::onEnable() {
    scene().service<RenderWorld>().add(*this);
    scrollTexture(Time::time());
}

void Water::onDisable() {
    if (auto* w = scene().findService<RenderWorld>()) w->remove(*this);
}

void Water::update() {
    // The vertices move when the mesh is drawn (see mesh()); floating things read waveHeight.
    scrollTexture(Time::time());
}

REGISTER_COMPONENT(Water);
