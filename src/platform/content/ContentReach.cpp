/*
 * Builds a scene into a private non-live Scene, then follows the references held by its components
 * into the template store until no new template turns up. One growing list serves as the work
 * queue, and the objects, their component types and the template roots are recorded along the way.
 * Name and path queries run over that record and need the template roots, because a root is
 * matched under its clone name.
 */
#include "platform/content/ContentReach.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace {

// Collects the objects a component's reference fields point at.
class RefCollector final : public RefVisitor {
public:
    std::vector<SceneObject*> found;
    void visit(std::uint32_t& slot, std::uint32_t& generation) override {
        Object* o = detail::lookupObject(slot, generation);
        if (auto* so = dynamic_cast<SceneObject*>(o))
            found.push_back(so);
        else if (auto* c = dynamic_cast<Component*>(o))
            found.push_back(&c->gameObject());
    }
};

void addHierarchy(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* child : o.transform().children())
        addHierarchy(child->gameObject(), out);
}

// A path part against one object: a reached template's root is only ever met as its clone.
bool answersTo(const ContentReach& r, const SceneObject& o, std::string_view part) {
    if (r.templateRoots.count(&o)) return part == o.name() + "(Clone)";
    return part == o.name();
}

// Compares from the last part upwards: for "A/B" the object must answer to "B" and its parent to
// "A". Running out of parents while parts remain is no match, and objects above the first part are
// not looked at.
bool matches(const ContentReach& r, const SceneObject& o, std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const Transform* t = &o.transform();
    while (true) {
        const auto slash = path.rfind('/');
        const std::string_view last =
            slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!t || !answersTo(r, t->gameObject(), last)) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        t = t->parent();
    }
}
}  // namespace

std::vector<SceneObject*> ContentReach::carrying(const ComponentType& type) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : objects) {
        const auto& cs = o->components();
        if (std::any_of(cs.begin(), cs.end(), [&](const auto& c) { return &c->type() == &type; }))
            out.push_back(o);
    }
    return out;
}

std::vector<SceneObject*> ContentReach::find(std::string_view nameOrPath) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : objects)
        if (matches(*this, *o, nameOrPath)) out.push_back(o);
    return out;
}

std::unique_ptr<ContentReach> reachOf(ContentLibrary& library, std::string_view sceneName) {
    auto r = std::make_unique<ContentReach>();
    r->scene = std::make_unique<Scene>(std::string(sceneName), -1, false);
    if (!library.buildScene(sceneName, *r->scene)) return nullptr;
    Scene& store = library.templates();

    std::vector<SceneObject*> todo;
    for (const auto& o : r->scene->objects())
        if (!o->destroyPending() && o->transform().parent() == nullptr) addHierarchy(*o, todo);
    // Breadth over objects: each newly reached template adds its whole hierarchy.
    for (std::size_t i = 0; i < todo.size(); ++i) {
        SceneObject* o = todo[i];
        r->objects.push_back(o);
        for (const auto& c : o->components()) {
            r->placed.insert(&c->type());
            if (!c->type().visitRefs) continue;
            RefCollector refs;
            c->type().visitRefs(*c, refs);
            for (SceneObject* target : refs.found) {
                // Targets inside the scene itself need nothing more, as its hierarchies were
                // queued at the start.
                if (&target->scene() != &store) continue;
                // A reference to a child or component deep in a template brings in the whole
                // template from its root.
                SceneObject& root = target->transform().root().gameObject();
                // insert tells whether the root is new. Without that test, templates that refer to
                // themselves or to each other would be queued without end.
                if (r->templateRoots.insert(&root).second) addHierarchy(root, todo);
            }
        }
    }
    return r;
}
