#pragma once
// A scene owns its objects and runs their lifecycle, delayed calls and routines.
// The frame order is driven by Engine::frame.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

class Scene;

// A per-scene engine system (physics, drawing, GUI) created on first use and driven by the
// frame loop at fixed points.
class SceneService {
public:
    explicit SceneService(Scene& scene) : scene_(scene) {}
    virtual ~SceneService() = default;
    SceneService(const SceneService&) = delete;
    SceneService& operator=(const SceneService&) = delete;

    virtual void fixedStep(float /*dt*/) {}  // after the behaviours' fixedUpdate
    virtual void endOfFrame() {}             // after pending destroys
    virtual void render() {}
    virtual void gui() {}  // after the behaviours' GUI pass

    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
};

class Scene {
public:
    // Originals and their copies, filled while cloning in clone order, then sorted by the
    // original's slot for the lookups that point the copies' references at each other.
    struct CopyTable {
        struct Entry {
            std::uint32_t slot, generation;  // the original's identity
            Object* copy;
            Component* component;  // the copy as a component, or null
        };
        std::vector<Entry> entries;
        void add(const Object& original, Object& copy, Component* component) {
            entries.push_back({original.slot(), original.generation(), &copy, component});
        }
        void sort();
        // The copy of the original with this identity, or null.
        Object* find(std::uint32_t slot, std::uint32_t generation) const;
    };

    // A live scene runs lifecycle hooks; a template store only holds objects to clone.
    explicit Scene(std::string name = "Untitled", int buildIndex = -1, bool live = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool live() const { return isLive_; }

    SceneObject& createObject(std::string name, Transform* parent = nullptr);

    // Deep copy of original (from this or another scene) named "<name>(Clone)". References
    // inside the copied hierarchy point at the copies; references outside stay as they are.
    SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr,
                             bool worldPositionStays = false);
    SceneObject& instantiate(const SceneObject& original, const Vector3& position,
                             const Quaternion& rotation, Transform* parent = nullptr);
    // Clones the component's object and returns the copy of the component.
    template <class T>
    requires std::is_base_of_v<Component, T> T* instantiate(const T& component,
                                                            const Vector3& position,
                                                            const Quaternion& rotation,
                                                            Transform* parent = nullptr) {
        return static_cast<T*>(instantiateComponent(component, position, rotation, parent));
    }

    // Gone to every Ref at once; removed (onDisable, onDestroy) at the end of the frame or after
    // delay seconds of game time. Children go with their parent.
    void destroy(SceneObject& object, float delay = 0);
    void destroy(Component& component, float delay = 0);

    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // The same list written into out (cleared first), so a per-frame caller can keep its buffer.
    void findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        if (!mayHold<T>()) return nullptr;
        // The component first: most objects have none, and the hierarchy walk costs more.
        for (auto& o : objects_) {
            if (o->destroyPending_) continue;
            auto* c = o->getComponent<T>();
            if (c && (includeInactive || o->activeInHierarchy())) return c;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        if (!mayHold<T>()) return out;
        for (auto& o : objects_) {
            if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto* c : o->getComponents<T>())
                out.push_back(c);
        }
        return out;
    }
    // False only when no component of the scene can be a T: every class present has been
    // looked at as a T before and none was one. Asking for a class the scene lacks (the bot
    // does each frame) then costs a pass over the classes, not over every object.
    template <class T>
    bool mayHold() const {
        if constexpr (!std::is_base_of_v<Component, T>) {
            return true;
        } else {
            const std::vector<signed char>& known = detail::knownAs<T>();
            for (std::size_t id = 0; id < typeCounts_.size(); ++id) {
                if (typeCounts_[id] == 0) continue;
                if (id >= known.size() || known[id] != 0) return true;
            }
            return false;
        }
    }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    template <class T>
    T& service() {
        auto& slot = services_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>(*this);
            serviceOrder_.push_back(slot.get());
        }
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* findService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // While a batch is open, new objects and components wait; closing it creates and enables
    // them in hierarchy order, so onCreate sees every object of the batch.
    void beginBatch() {
        if (batchDepth_++ == 0) batchStart_ = objects_.size();
    }
    void endBatch();

    // Frame phases, in the order Engine::frame calls them.
    void runStarts();
    void fixedStep();
    void updatePass();
    void invokePass();
    void routinePass();
    void lateUpdatePass();
    void processDestroys();
    void renderPass();
    void guiPass();

    // Delivers a contact to every behaviour of the object (physics calls this).
    template <class F>
    void forEachLiveBehaviour(SceneObject& object, F&& fn) {
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            auto* b = asBehaviour(*object.components_[i]);
            if (b && b->enableDelivered_ && !b->destroyPending_) fn(*b);
        }
    }

private:
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;
    friend class Transform;

    struct Invocation {
        Ref<Behaviour> owner;
        InvokeKey key;
        std::function<void()> fn;
        double due;
        float interval;  // < 0: once
        std::uint64_t order;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };
    struct RunningRoutine {
        Ref<Behaviour> owner;
        std::uint64_t id;
        Routine routine;
    };

    SceneObject& createSized(std::string name, Transform* parent, std::size_t componentCapacity);
    SceneObject& cloneTree(const SceneObject& original, Transform* parent, CopyTable& copies);
    SceneObject& instantiateInto(const SceneObject& original, Transform* parent,
                                 bool worldPositionStays, CopyTable& copies);
    Component* instantiateComponent(const Component& component, const Vector3& position,
                                    const Quaternion& rotation, Transform* parent);

    void wake(SceneObject& object);  // creates and enables what is due, object and below
    void wakeComponent(Component& c);
    void countType(std::uint32_t id, int delta) {
        if (id >= typeCounts_.size()) typeCounts_.resize(id + 1, 0);
        typeCounts_[id] += static_cast<std::uint32_t>(delta);
    }
    void sleep(SceneObject& object);  // disables what was enabled, object and below
    void deliverEnable(Component& c);
    void deliverDisable(Component& c);
    void markDestroyed(SceneObject& object);
    void markDestroyed(Component& component);
    void finishDestroy(Component& component);
    static Behaviour* asBehaviour(Component& c);
    // Tagged objects by tag, each list in creation order ("Untagged" is not listed).
    void indexTag(SceneObject& object);
    void unindexTag(SceneObject& object);
    // fn(object) for the live, active objects with the tag in creation order, until it returns
    // false.
    template <class F>
    void forEachWithTag(std::string_view tag, F&& fn) const;
    void addLive(Behaviour& b);
    void removeLive(Behaviour& b);
    void compactLive();
    void stopRoutinesOf(const Behaviour& b);

    // Runs fn on the started behaviours whose class overrides the hook, in the order they went
    // live; one that goes live during the pass waits for the next.
    template <class F>
    void forLive(BehaviourHook hook, F&& fn) {
        std::vector<Behaviour*>& list = hookLists_[static_cast<std::size_t>(hook)];
        ++iterating_;
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (Behaviour* b = list[i]; b && b->started_) fn(*b);
        }
        --iterating_;
        compactLive();
    }

    std::string name_;
    int buildIndex_;
    bool isLive_;
    int batchDepth_ = 0;
    // Objects from this index on were made in the open batch; components of older objects that
    // asked to wake during it wait in batchWaiting_. Closing a batch looks only at those.
    std::size_t batchStart_ = 0;
    std::vector<Component*> batchWaiting_;
    int iterating_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    // Components not (yet) destroyed, by type id; may count one that joined a dying object.
    std::vector<std::uint32_t> typeCounts_;
    std::map<std::string, std::vector<SceneObject*>, std::less<>> tagged_;
    // The live (enabled, active, not destroyed) behaviours by hook, each in the order they went
    // live; a class that leaves a hook alone is not on its list.
    std::array<std::vector<Behaviour*>, static_cast<std::size_t>(BehaviourHook::Count)>
        hookLists_;
    bool liveHasHoles_ = false;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Invocation> invocations_;
    std::uint64_t invokeOrder_ = 0;
    std::vector<std::size_t> dueScratch_;  // reused by invokePass
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<RunningRoutine> routines_;
    std::uint64_t routineIds_ = 0;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::map<std::type_index, std::unique_ptr<SceneService>> services_;
    std::vector<SceneService*> serviceOrder_;
    double fixedAccumulator_ = 0;
    friend class Engine;
};
