/*
 * Turns the objects registered with a scene into one RenderView per camera and hands each to the
 * current renderer. The lists hold plain pointers that are not owned, so an object has to be
 * removed before it dies. buildView() copies the camera, fits the fog to the quality in force,
 * culls meshes and water, then groups particles by material. render() fills the same view for one
 * camera after another, so its contents last only until the next camera is built.
 */
#include "platform/render/RenderWorld.h"

#include "platform/core/EngineContext.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Renderer.h"
#include "platform/render/Water.h"

#include <algorithm>
#include <cmath>

namespace {
// Closes the gap instead of swapping, because order matters to the callers: sun() takes the first
// light that fits, and cameras of equal depth draw in list order. An item that is not in the list
// is ignored.
template <class T>
void eraseOrdered(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// The six planes of the view volume; a point is inside when every plane gives >= 0.
struct Frustum {
    Vector4 planes[6];

    // A point is inside the clip volume when -w <= x <= w, and likewise for y and z. Row 3 gives w
    // and row 0 gives x, so r3 + r0 is the left limit and r3 - r0 the right one, both usable
    // directly on world positions.
    explicit Frustum(const Matrix4x4& viewProj) {
        const Vector4 r0 = viewProj.getRow(0), r1 = viewProj.getRow(1), r2 = viewProj.getRow(2),
                      r3 = viewProj.getRow(3);
        const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            // With a normal of length 1 the plane value is a distance in world units, which
            // sphereVisible() can compare with a radius. A zero normal is left alone rather than
            // divided by zero.
            const float len = raw[i].xyz().magnitude();
            planes[i] = len > 0 ? raw[i] / len : raw[i];
        }
    }
    bool sphereVisible(Vector3 c, float radius) const {
        for (const Vector4& p : planes) {
            // A sphere of radius 2 is dropped at a distance of -2.1 and kept at -1.9. Near a
            // corner of the volume a sphere may pass all six tests and still be outside; that
            // costs a draw but never loses a visible object.
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
        }
        return true;
    }
};

// The largest scale keeps a bounding sphere big enough under uneven scaling: axes scaled 1, 3 and
// 2 give 3. Comparing squared lengths needs only one square root.
float maxAxisScale(const Matrix4x4& m) {
    const float a = m.getColumn(0).xyz().sqrMagnitude();
    const float b = m.getColumn(1).xyz().sqrMagnitude();
    const float c = m.getColumn(2).xyz().sqrMagnitude();
    return std::sqrt(std::max({a, b, c}));
}
}  // namespace

// ---- registration ------------------------------------------------------------------------

void RenderWorld::add(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}
void RenderWorld::remove(Camera& c) {
    eraseOrdered(cameras_, &c);
}
void RenderWorld::add(Light& l) {
    if (std::find(lights_.begin(), lights_.end(), &l) == lights_.end()) lights_.push_back(&l);
}
void RenderWorld::remove(Light& l) {
    eraseOrdered(lights_, &l);
}

void RenderWorld::add(MeshRenderer& r) {
    // An index of -1 means not registered, so adding twice does nothing. The stored index also
    // spares remove() a search through what may be a long list.
    if (r.worldIndex_ != static_cast<std::size_t>(-1)) return;
    r.worldIndex_ = renderers_.size();
    renderers_.push_back(&r);
}
void RenderWorld::remove(MeshRenderer& r) {
    const std::size_t i = r.worldIndex_;
    // The pointer is compared as well as the index, so a renderer that is not in this list at that
    // position is left untouched.
    if (i >= renderers_.size() || renderers_[i] != &r) return;
    // The last renderer moves into the gap, so removal takes constant time but does not keep the
    // order.
    renderers_[i] = renderers_.back();
    renderers_[i]->worldIndex_ = i;
    renderers_.pop_back();
    // This has to come last: when r is itself the final entry, the swap above has just written i
    // back into it.
    r.worldIndex_ = static_cast<std::size_t>(-1);
}

void RenderWorld::add(ParticleEmitter& e) {
    if (std::find(emitters_.begin(), emitters_.end(), &e) == emitters_.end())
        emitters_.push_back(&e);
}
void RenderWorld::remove(ParticleEmitter& e) {
    eraseOrdered(emitters_, &e);
}
void RenderWorld::add(Water& w) {
    if (std::find(waters_.begin(), waters_.end(), &w) == waters_.end()) waters_.push_back(&w);
}
void RenderWorld::remove(Water& w) {
    eraseOrdered(waters_, &w);
}

// ---- queries -----------------------------------------------------------------------------

std::vector<Camera*> RenderWorld::camerasInDrawOrder() const {
    std::vector<Camera*> out;
    for (Camera* c : cameras_) {
        if (c->isActiveAndEnabled()) out.push_back(c);
    }
    // Stable, so cameras of equal depth keep the order in which they were enabled.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Light* RenderWorld::sun() const {
    for (Light* l : lights_) {
        if (l->type == LightType::Directional && l->isActiveAndEnabled()) return l;
    }
    return nullptr;
}

// ---- drawing -----------------------------------------------------------------------------

void RenderWorld::buildView(const Camera& camera, RenderView& view) const {
    view.clearLists();
    view.cameraName = camera.name();
    view.cameraDepth = camera.depth;
    const Transform& t = camera.transform();
    const Quaternion rot = t.rotation();
    view.eye = t.position();
    view.forward = rot * Vector3::forward();
    view.right = rot * Vector3::right();
    view.up = rot * Vector3::up();
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.viewport = camera.rect;
    view.clear = camera.clearFlags;
    view.background = camera.backgroundColor;

    const RenderQuality& quality = RenderQuality::current();
    view.lighting.settings = settings;
    // A shorter draw distance brings the fog in with it, so far objects fade out instead of
    // vanishing. Without fog nothing is cut: it would show.
    RenderSettings& fog = view.lighting.settings;
    const float cutOff = fog.fog && quality.drawDistance > 0 ? quality.drawDistance : 0;
    if (cutOff > 0 && fog.fogMode == FogMode::Linear) {
        fog.fogEndDistance = std::min(fog.fogEndDistance, cutOff);
        // The end is set first because the start depends on it. With a cut-off of 450 the default
        // end of 600 becomes 450; a start of 300 becomes 180, while the default 50 stays.
        fog.fogStartDistance = std::min(fog.fogStartDistance, fog.fogEndDistance * 0.4f);
    } else if (cutOff > 0) {
        // Exponential fog thick enough to leave under 2% of an object at the cut-off.
        const float k = fog.fogMode == FogMode::Exponential ? 4.0f / cutOff : 2.0f / cutOff;
        // Both modes reach e^-4, about 0.018, at the cut-off, since the squared mode squares its
        // 2. For 450 metres k is about 0.0089 in exponential mode, so a scene density of 0.01 is
        // already thick enough and stays.
        fog.fogDensity = std::max(fog.fogDensity, k);
    }
    view.lighting.ambient = settings.ambientLight;
    if (const Light* s = sun()) {
        view.lighting.sunDirection = s->transform().forward();
        view.lighting.sun = s->color * s->intensity;
    } else {
        view.lighting.sun = Color::black();
    }

    const Frustum frustum(view.projection * view.view);
    const std::uint32_t mask = camera.cullingMask;
    // The & 31 keeps the shift within the mask's 32 bits; layer 32 would share bit 0.
    auto visible = [&](const SceneObject& o) { return (mask >> (o.layer() & 31)) & 1u; };
    // Pixels across per metre of size at unit depth (perspective) or at any depth
    // (orthographic), in the target the view draws into.
    const float targetHeight =
        static_cast<float>(Screen::height()) * view.viewport.height * quality.renderScale;
    // A perspective projection takes w from the depth through this element; an orthographic one
    // has zero here.
    const bool perspective = view.projection(3, 2) != 0;
    // For a target 1080 pixels high and a projection(1, 1) of 1.73 this is about 934, so a sphere
    // of radius 1 at depth 10 spans about 187 pixels.
    const float pixelsPerMetre = 0.5f * targetHeight * std::fabs(view.projection(1, 1));
    auto push = [&](const Mesh& mesh, const Material& material, const Matrix4x4& model,
                    Color tint) {
        const Bounds& b = mesh.bounds();
        const Vector3 centre = model.multiplyPoint3x4(b.center);
        const float radius = b.extents.magnitude() * maxAxisScale(model);
        if (!frustum.sphereVisible(centre, radius)) return;
        // Measured to the nearest point of the sphere: with a cut-off of 450, a centre 460 metres
        // away and a radius of 20 is still drawn.
        if (cutOff > 0 && (centre - view.eye).magnitude() - radius > cutOff) return;
        const float depth = Vector3::dot(centre - view.eye, view.forward);
        const Mesh* drawn = &mesh;
        if (!mesh.lods().empty()) {
            // Within its own radius the camera may be inside the bounds: full detail.
            const float pixels = perspective ? (depth > radius ? 2 * radius * pixelsPerMetre / depth
                                                               : 1e9f)
                                             : 2 * radius * pixelsPerMetre;
            drawn = &mesh.forScreenSize(pixels);
        }
        view.items.push_back({drawn, &material, model, tint, depth});
    };

    for (const MeshRenderer* r : renderers_) {
        if (!r->mesh || !r->material || r->destroyPending() || !visible(r->gameObject())) continue;
        push(*r->mesh, *r->material, r->transform().localToWorldMatrix(), r->color);
    }
    for (const Water* w : waters_) {
        if (!w->material || w->destroyPending() || !visible(w->gameObject())) continue;
        push(*w->mesh(), *w->material, w->transform().localToWorldMatrix(), Color::white());
    }

    // Particles: all emitters sharing a material become one run, far to near.
    quads_.clear();
    // Emitters are tested by layer only; their quads do not go through push() and so skip its
    // frustum and distance tests.
    for (const ParticleEmitter* e : emitters_) {
        if (e->destroyPending() || e->particleCount() == 0 || !visible(e->gameObject())) continue;
        const Material* m =
            e->material ? e->material.get() : ParticlePresets::defaultMaterial().get();
        e->forEachQuad([&](const ParticleQuad& q) {
            quads_.push_back({m, Vector3::dot(q.position - view.eye, view.forward), q});
        });
    }
    // Comparing material addresses only brings equal materials together; it says nothing about
    // which run should be drawn first. Within a material the farthest quad leads.
    std::sort(quads_.begin(), quads_.end(), [](const SortedQuad& a, const SortedQuad& b) {
        if (a.material != b.material) return a.material < b.material;
        return a.depth > b.depth;
    });
    // Materials A, A, B give the runs {A, first 0, count 2} and {B, first 2, count 1}. The quad
    // that opens a run is its farthest, so its depth serves as the run's depth.
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        if (i == 0 || quads_[i].material != quads_[i - 1].material)
            view.particleRuns.push_back(
                {quads_[i].material, static_cast<std::uint32_t>(i), 0, quads_[i].depth});
        ++view.particleRuns.back().count;
        view.particles.push_back(quads_[i].quad);
    }
}

void RenderWorld::render() {
    Renderer* r = Renderer::current();
    if (!r) return;
    r->beginFrame();
    // Tested after beginFrame(), so the frame is open for overlay quads even when no views are
    // drawn.
    if (!r->viewsWanted()) return;
    for (Camera* c : camerasInDrawOrder()) {
        buildView(*c, view_);
        // The current camera is set only while its view is being drawn.
        Camera::setCurrent(c);
        r->drawView(view_);
        Camera::setCurrent(nullptr);
    }
}

// ---- settings ----------------------------------------------------------------------------

RenderSettings& RenderSettings::of(Scene& scene) {
    return scene.service<RenderWorld>().settings;
}

// Settings changed before an engine exists live in a separate object from those of a scene's
// RenderWorld.
RenderSettings& RenderSettings::active() {
    if (Engine* e = Engine::current()) return of(e->activeScene());
    // No engine yet: settings made before the first scene, kept with the context.
    return EngineContext::current().get<RenderSettings>();
}
