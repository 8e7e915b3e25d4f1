/*
 * Turns the asset names used in content into shared objects. registerGameAssets first registers
 * the component types and animated values, then sets up one cache per asset type and gives
 * AssetLibrary a lookup into each. Textures, sounds and primitive meshes are made inside the
 * lookup, from a file or from code. Materials, clips, animators and texture aliases come the other
 * way: a folder handler receives the described asset and puts it into the cache, where later
 * lookups find it. Fonts, skins and styles are kept outside these caches.
 */
#include "platform/app/Assets.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/Log.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Font.h"
#include "platform/gui/GuiStyle.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "platform/kits/Seat.h"
#include "platform/kits/Terrain.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Texture.h"
#include "platform/render/Water.h"

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace {
// Assets are made on first use and then shared by every reference to the same name.
template <class T>
class Cache {
public:
    using Make = std::function<std::shared_ptr<T>(const std::string&)>;
    explicit Cache(Make make) : make_(std::move(make)) {}
    std::shared_ptr<T> get(const std::string& name) {
        auto it = items_.find(name);
        if (it != items_.end()) return it->second;
        auto made = make_(name);
        // A failed make is not remembered: the caller gets null, and the next get of that name
        // tries again. A name that is missing now can therefore still be found after a later put.
        if (made) items_.emplace(name, made);
        return made;
    }
    // Replaces an entry of the same name. Whoever already holds the old asset keeps it alive and
    // goes on using it; only later gets return the new one.
    void put(const std::string& name, std::shared_ptr<T> item) { items_[name] = std::move(item); }

private:
    Make make_;
    std::map<std::string, std::shared_ptr<T>> items_;
};

// Names become file names only after this check, so content can never reach outside the
// art folder.
bool plainName(const std::string& name) {
    // The length limit counts bytes and includes 64 itself. An empty name fails here, since the
    // loop below would let it pass.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        // Dots and slashes are missing on purpose: "kill-screen-effect" passes, while "../x" fails
        // at its first character. Names are therefore given without an extension, which the
        // loaders add themselves.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// A resource the game loads by a name of its own ("kill-screen-effect"): a file in
// content/resources/ naming the generated texture it stands for.
struct TextureResource {
    // Looked up like any texture name, so "white" or the name of a PNG without its extension will
    // do.
    std::string texture;
    template <class V>
    void describe(V& v) {
        v("texture", texture);
    }
};

std::shared_ptr<Mesh> primitive(const std::string& name) {
    if (name == "box") return Mesh::box();
    if (name == "sphere") return Mesh::levelledSphere();
    if (name == "capsule") return Mesh::levelledCapsule();
    if (name == "cylinder") return Mesh::levelledCylinder();
    if (name == "cone") return Mesh::cone();
    if (name == "plane") return Mesh::plane();
    if (name == "quad") return Mesh::quad();
    // Names are matched exactly, so "Box" ends up here as well. The cache passes the null on
    // without storing it.
    return nullptr;
}
}  // namespace

void registerEngineComponents() {
    // Listed here so that a type only content names is still linked in and known by name.
    for (const ComponentType* t :
         {&componentTypeOf<Animation>(), &componentTypeOf<Animator>(),
          &componentTypeOf<AudioListener>(), &componentTypeOf<AudioSource>(),
          &componentTypeOf<BoxCollider>(), &componentTypeOf<SphereCollider>(),
          &componentTypeOf<CapsuleCollider>(), &componentTypeOf<MeshCollider>(),
          &componentTypeOf<TerrainCollider>(), &componentTypeOf<CharacterController>(),
          &componentTypeOf<Rigidbody>(), &componentTypeOf<Camera>(), &componentTypeOf<Light>(),
          &componentTypeOf<MeshRenderer>(), &componentTypeOf<ParticleEmitter>(),
          &componentTypeOf<Water>(), &componentTypeOf<Atmosphere>(), &componentTypeOf<Terrain>(),
          &componentTypeOf<Seat>()})
        ComponentRegistry::add(*t);
}

// Screens fade and fill through these when clips animate them.
void registerAnimatedFloats() {
    // The static's initialiser does the registering, so further calls add nothing a second time.
    static const bool once = [] {
        AnimatedFloats::add("Image.alpha", [](SceneObject& o, float v) {
            // An object without the component is left alone, as in the setters below. Only the
            // alpha is written; red, green and blue keep their values.
            if (auto* i = o.getComponent<ui::Image>()) i->color.a = v;
        });
        AnimatedFloats::add("Image.fillAmount", [](SceneObject& o, float v) {
            if (auto* i = o.getComponent<ui::Image>()) i->fillAmount = v;
        });
        AnimatedFloats::add("Text.alpha", [](SceneObject& o, float v) {
            if (auto* t = o.getComponent<ui::Text>()) t->color.a = v;
        });
        AnimatedFloats::add("CanvasGroup.alpha", [](SceneObject& o, float v) {
            if (auto* g = o.getComponent<ui::CanvasGroup>()) g->alpha = v;
        });
        AnimatedFloats::add("Slider.value", [](SceneObject& o, float v) {
            if (auto* s = o.getComponent<ui::Slider>()) s->value = v;
        });
        return true;
    }();
    (void)once;
}

void registerGameAssets(const std::string& artDir) {
    registerEngineComponents();
    registerAnimatedFloats();
    namespace fs = std::filesystem;
    // The caches are static so that the capture-free lookups below can still use them once this
    // function has returned. Each is built on the first call only, so the art folder given then
    // stays in force for textures and sounds.
    static Cache<Texture> textures([artDir](const std::string& name) -> std::shared_ptr<Texture> {
        // Comes from code rather than the art folder, so it works without any file.
        if (name == "white") return Texture::white();
        if (!plainName(name)) return nullptr;
        const fs::path file = fs::path(artDir) / "textures" / (name + ".png");
        // A missing file gives a quiet null, leaving it to whoever asked to report the name.
        if (!fs::exists(file)) return nullptr;
        return Texture::load(file.string());
    });
    static Cache<AudioClip> sounds([artDir](const std::string& name) -> std::shared_ptr<AudioClip> {
        if (!plainName(name)) return nullptr;
        const fs::path file = fs::path(artDir) / "sounds" / (name + ".wav");
        if (!fs::exists(file)) return nullptr;
        auto loaded = AudioClip::loadWav(file.string());
        // A file that exists but cannot be read is logged here with its reason, which a plain null
        // could not tell the caller.
        if (!loaded) Log::error("sound {}: {}", name, loaded.error);
        return loaded.clip;
    });
    static Cache<Mesh> meshes(primitive);
    // These three have nothing to make on demand: a name is known only once its folder handler
    // below has put it in, and until then the lookup gives null.
    static Cache<Material> materials([](const std::string&) { return nullptr; });
    static Cache<AnimationClip> clips([](const std::string&) { return nullptr; });
    static Cache<AnimatorController> animators([](const std::string&) { return nullptr; });

    AssetLibrary::registerType<Texture>("texture",
                                        [](const std::string& n) { return textures.get(n); });
    AssetLibrary::registerType<AudioClip>("sound",
                                          [](const std::string& n) { return sounds.get(n); });
    AssetLibrary::registerType<Mesh>("mesh", [](const std::string& n) { return meshes.get(n); });
    AssetLibrary::registerType<Material>("material",
                                         [](const std::string& n) { return materials.get(n); });
    AssetLibrary::registerType<AnimationClip>("clip",
                                              [](const std::string& n) { return clips.get(n); });
    AssetLibrary::registerType<AnimatorController>(
        "animator", [](const std::string& n) { return animators.get(n); });

    AssetLibrary::registerType<Font>("font", Font::named);
    AssetLibrary::registerType<GuiSkin>("skin", GuiAssets::findSkin);
    AssetLibrary::registerType<GuiStyle>("style", GuiAssets::findStyle);

    // Folders of described assets; each file's name is the asset's name.
    AssetLibrary::registerFolder<GuiSkin>(
        "skins", [](const std::string& name, GuiSkin& skin, ContentReport&) {
            // The handler gets only a reference, so a copy is stored that lives on after the call.
            // The other folder handlers that store a described asset do the same.
            GuiAssets::addSkin(name, std::make_shared<GuiSkin>(skin));
        });
    AssetLibrary::registerFolder<GuiStyle>(
        "styles", [](const std::string& name, GuiStyle& style, ContentReport&) {
            GuiAssets::addStyle(name, std::make_shared<GuiStyle>(style));
        });
    AssetLibrary::registerFolder<Material>(
        "materials", [](const std::string& name, Material& m, ContentReport&) {
            // The file name wins over any name set in the description, unlike clips and animators,
            // which keep their own.
            m.name = name;
            materials.put(name, std::make_shared<Material>(m));
        });
    AssetLibrary::registerFolder<AnimationClip>(
        "anims", [](const std::string& name, AnimationClip& c, ContentReport&) {
            // The clip's own name is kept if it has one, but content still finds the clip by its
            // file name, which is the cache key.
            if (c.name.empty()) c.name = name;
            clips.put(name, std::make_shared<AnimationClip>(c));
        });
    AssetLibrary::registerFolder<TextureResource>(
        "resources", [](const std::string& name, TextureResource& r, ContentReport& report) {
            if (auto found = textures.get(r.texture)) {
                // Both names now share one Texture, with no second load. Since get looks in the
                // cache first, the alias also wins over a PNG of the same name that has not been
                // loaded yet, and a later resource may name this one in turn.
                textures.put(name, found);
            } else {
                report.error("", "texture", fmt::format("no texture named '{}'", r.texture));
            }
        });
    AssetLibrary::registerFolder<AnimatorController>(
        "animators", [](const std::string& name, AnimatorController& a, ContentReport& report) {
            if (a.name.empty()) a.name = name;
            for (const std::string& p : a.problems())
                report.error("", "", p);
            // Stored even when problems were reported, so references to the name still resolve.
            animators.put(name, std::make_shared<AnimatorController>(a));
        });
}
