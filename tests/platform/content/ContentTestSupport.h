#pragma once
// Components with one field of every kind content can set, a fake asset type, and a content
// folder written into a temporary directory.
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

enum class Mode { Slow, Normal, Fast };
TORMEVIK_ENUM_NAMES(Mode, Slow, Normal, Fast)

enum class Paint : std::uint32_t { None = 0, Red = 1, Green = 2, Blue = 4 };
TORMEVIK_FLAG_NAMES(Paint, None, Red, Green, Blue)

// Stands in for the textures the drawing module will register.
struct FakeTexture {
    std::string name;
};

// Stands in for the clips the animation module reads from content/anims/.
struct FakeClip {
    std::string name;
    float length = 0;
};

struct Style {
    int fontSize = 12;
    Color color = Color::white();
    std::vector<std::string> fonts;

    template <class V>
    void describe(V& v) {
        v("fontSize", fontSize);
        v("color", color);
        v("fonts", fonts);
    }
};

class Probe : public Behaviour {
public:
    int count = 0;
    float speed = 1;
    double precise = 0;
    bool on = false;
    std::string label;
    std::uint8_t level = 0;
    Mode mode = Mode::Normal;
    Paint paint = Paint::None;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion turn;
    Color tint;
    Rect area;
    std::vector<int> numbers;
    std::vector<bool> switches;
    std::vector<Vector3> points;
    Style style;
    std::vector<Style> styles;
    Ref<SceneObject> target;
    Ref<Transform> point;
    Ref<Probe> peer;
    Ref<Component> any;
    std::vector<Ref<SceneObject>> targets;
    std::shared_ptr<FakeTexture> texture;
    std::shared_ptr<const FakeClip> clip;

    template <class V>
    void describe(V& v) {
        v("count", count);
        v("speed", speed);
        v("precise", precise);
        v("on", on);
        v("label", label);
        v("level", level);
        v("mode", mode);
        v("paint", paint);
        v("v2", v2);
        v("v3", v3);
        v("v4", v4);
        v("turn", turn);
        v("tint", tint);
        v("area", area);
        v("numbers", numbers);
        v("switches", switches);
        v("points", points);
        v("style", style);
        v("styles", styles);
        v("target", target);
        v("point", point);
        v("peer", peer);
        v("any", any);
        v("targets", targets);
        v("texture", texture);
        v("clip", clip);
    }
};

// A second type, for "#id:Type" references and per-type overrides.
class Marker : public Behaviour {
public:
    int value = 0;
    template <class V>
    void describe(V& v) {
        v("value", value);
    }
};

// Registers FakeTexture as "texture" with the given names for the test's lifetime.
class FakeTextures {
public:
    explicit FakeTextures(std::vector<std::string> names);
    ~FakeTextures();
    std::shared_ptr<FakeTexture> get(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<FakeTexture>> textures_;
};

// A content folder in a fresh temporary directory, removed again at the end.
class TempContent {
public:
    explicit TempContent(const std::map<std::string, std::string>& files);
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// Every error's text, in order.
std::vector<std::string> errorLines(const std::vector<ContentError>& errors);
