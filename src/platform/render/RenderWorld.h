#pragma once
// The drawing side of a scene: the cameras, renderers, lights, water and particle emitters that
// are enabled in it (they register themselves in onEnable / onDisable), and the scene's render
// settings. Each frame's render pass draws every enabled camera in ascending depth through the
// current Renderer, culling what lies outside each camera's view.
#include "platform/core/Scene.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderView.h"

#include <vector>

class Camera;
class Light;
class MeshRenderer;
class ParticleEmitter;
class Water;

class RenderWorld final : public SceneService {
public:
    explicit RenderWorld(Scene& scene) : SceneService(scene) {}

    RenderSettings settings;

    void render() override;

    // Enabled cameras in the order they were enabled, and in the order they draw.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    std::vector<Camera*> camerasInDrawOrder() const;
    // The first enabled directional light, or null.
    Light* sun() const;
    std::size_t rendererCount() const { return renderers_.size(); }
    std::size_t emitterCount() const { return emitters_.size(); }

    // What camera sees this frame, as render() hands it to the back end.
    void buildView(const Camera& camera, RenderView& view) const;

private:
    friend class Camera;
    friend class Light;
    friend class MeshRenderer;
    friend class ParticleEmitter;
    friend class Water;

    void add(Camera& c);
    void remove(Camera& c);
    void add(Light& l);
    void remove(Light& l);
    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(ParticleEmitter& e);
    void remove(ParticleEmitter& e);
    void add(Water& w);
    void remove(Water& w);

    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleEmitter*> emitters_;
    std::vector<Water*> waters_;

    RenderView view_;  // reused every camera, every frame
    struct SortedQuad {
        const Material* material;
        float depth;
        ParticleQuad quad;
    };
    mutable std::vector<SortedQuad> quads_;
};
