/*
 * Owns a scene's objects and drives them through creation, cloning, the passes of a frame and
 * destruction. New components are woken at once or, inside a batch, when the outermost batch
 * closes; enabling a behaviour puts it on the list of each hook its type uses and queues its
 * onStart. Destroying works in two steps: marking empties every Ref and takes behaviours off the
 * lists at once, while processDestroys later runs the callbacks and frees the memory. Hooks can
 * re-enter the scene, so the loops here go by index, take a list before walking it, or flag
 * entries and erase them afterwards.
 */
#include "platform/core/Scene.h"

#include "platform/core/FrameProfile.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>

Scene::Scene(std::string name, int buildIndex, bool live)
    : name_(std::move(name)), buildIndex_(buildIndex), isLive_(live) {}

Scene::~Scene() {
    // Everything still here is destroyed with the scene, with the usual callbacks.
    for (auto& o : objects_) {
        // Only roots are marked here, because markDestroyed walks down to the children itself.
        if (!o->destroyPending_ && !o->transform().parent()) markDestroyed(*o);
    }
    // The callbacks run while the object, tag and service containers are all still filled, so an
    // onDestroy can still look things up.
    processDestroys();
    routines_.clear();
    invocations_.clear();
    objects_.clear();
    tagged_.clear();
    services_.clear();
}

SceneObject& Scene::createObject(std::string name, Transform* parent) {
    return createSized(std::move(name), parent, 1);
}

SceneObject& Scene::createSized(std::string name, Transform* parent,
                                std::size_t componentCapacity) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), componentCapacity));
    SceneObject& o = *objects_.back();
    // The index must equal the position in objects_: the tag lists are ordered by it and
    // processDestroys compacts from it.
    o.index_ = objects_.size() - 1;
    o.bornInBatch_ = batchDepth_ > 0;
    if (parent) o.transform().setParent(parent, false);
    return o;
}

// ---- lifecycle --------------------------------------------------------------------------

void Scene::endBatch() {
    // Only the outermost endBatch wakes anything: at depth 2 the inner call leaves 1 and returns.
    if (--batchDepth_ > 0) return;
    batchDepth_ = 0;
    // Objects are woken in creation order, which puts parents before their children: first
    // what older objects gained during the batch, then the batch's own objects.
    const std::vector<Component*> waiting = std::move(batchWaiting_);
    batchWaiting_.clear();
    for (Component* c : waiting)
        wakeComponent(*c);
    // The size is read again on each turn because a hook may create objects. Those are visited
    // too, which is harmless: wakeComponent skips whatever was already delivered.
    for (std::size_t i = std::min(batchStart_, objects_.size()); i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        o.bornInBatch_ = false;
        if (o.destroyPending_ || !o.activeInHierarchy()) continue;
        for (std::size_t k = 0; k < o.components_.size(); ++k)
            wakeComponent(*o.components_[k]);
    }
}

// Brings one component up to date: onCreate once, then onEnable if it is enabled and its object is
// active. Calling it again is harmless, since created_ and enableDelivered_ record what has been
// delivered. In a scene that is not live no component is woken, so its hooks stay silent.
void Scene::wakeComponent(Component& c) {
    if (!isLive_ || c.destroyPending_) return;
    if (batchDepth_ > 0) {
        // The batch's own objects are all woken when it closes.
        if (!c.owner_->bornInBatch_) batchWaiting_.push_back(&c);
        return;
    }
    SceneObject& o = *c.owner_;
    if (o.destroyPending_ || !o.activeInHierarchy()) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    // Everything is checked again because onCreate may have destroyed or disabled the component or
    // deactivated its object.
    if ((c.enabled_ || !c.hasEnabledFlag()) && !c.enableDelivered_ && !c.destroyPending_ &&
        o.activeInHierarchy())
        deliverEnable(c);
}

// Goes parent first and checks each object's activity again, so a child that is itself inactive
// stays asleep along with all below it.
void Scene::wake(SceneObject& object) {
    if (!object.activeInHierarchy()) return;
    for (std::size_t k = 0; k < object.components_.size(); ++k)
        wakeComponent(*object.components_[k]);
    const auto children = object.transform().children();  // a hook may re-parent
    for (Transform* child : children)
        wake(child->gameObject());
}

Behaviour* Scene::asBehaviour(Component& c) {
    return c.isBehaviour_ ? static_cast<Behaviour*>(&c) : nullptr;
}

// Counterpart of wake for a subtree that becomes inactive. Routines are stopped for good here, not
// paused: waking the object later delivers onEnable but does not bring them back.
void Scene::sleep(SceneObject& object) {
    for (std::size_t k = 0; k < object.components_.size(); ++k) {
        Component& c = *object.components_[k];
        deliverDisable(c);
        if (auto* b = asBehaviour(c)) stopRoutinesOf(*b);
    }
    const auto children = object.transform().children();
    for (Transform* child : children)
        sleep(child->gameObject());
}

void Scene::deliverEnable(Component& c) {
    // Set before onEnable runs, so a hook that leads back into wakeComponent cannot deliver it
    // twice.
    c.enableDelivered_ = true;
    if (auto* b = asBehaviour(c)) {
        addLive(*b);
        // onStart runs once in a behaviour's life. startQueued_ keeps a behaviour that is switched
        // off and on before the next runStarts from being queued twice.
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            pendingStarts_.push_back(Ref<Behaviour>(b));
        }
    }
    c.onEnable();
}

void Scene::deliverDisable(Component& c) {
    // onDisable is delivered only to a component that got onEnable, so the two stay paired.
    if (!c.enableDelivered_) return;
    c.enableDelivered_ = false;
    if (auto* b = asBehaviour(c)) removeLive(*b);
    c.onDisable();
}

void Scene::addLive(Behaviour& b) {
    if (b.live_) return;
    b.live_ = true;
    const std::uint8_t hooks = b.type().hooks;
    for (std::size_t h = 0; h < hookLists_.size(); ++h) {
        // Bit h of the type's hooks selects list h: a value of binary 101 joins lists 0 and 2. The
        // stored position lets removeLive clear the entry without a search.
        if (!(hooks & (1u << h))) continue;
        b.hookIndex_[h] = static_cast<std::uint32_t>(hookLists_[h].size());
        hookLists_[h].push_back(&b);
    }
}

void Scene::removeLive(Behaviour& b) {
    if (!b.live_) return;
    b.live_ = false;
    // The hole is skipped by the passes and closed after the next one: compacting here made
    // tearing down a scene of n behaviours cost n * n.
    const std::uint8_t hooks = b.type().hooks;
    for (std::size_t h = 0; h < hookLists_.size(); ++h) {
        if (hooks & (1u << h)) hookLists_[h][b.hookIndex_[h]] = nullptr;
    }
    liveHasHoles_ = true;
}

void Scene::compactLive() {
    // Moving entries under a running pass would make it skip or repeat behaviours, so the holes
    // wait until no pass is iterating.
    if (iterating_ > 0 || !liveHasHoles_) return;
    for (std::size_t h = 0; h < hookLists_.size(); ++h) {
        std::vector<Behaviour*>& list = hookLists_[h];
        std::size_t w = 0;
        for (Behaviour* b : list) {
            if (!b) continue;
            // Each behaviour that moves needs its stored position updated, or removeLive would
            // clear another one's entry. From [A, null, C], C goes from 2 to 1 and the list
            // shrinks to two.
            b->hookIndex_[h] = static_cast<std::uint32_t>(w);
            list[w++] = b;
        }
        list.resize(w);
    }
    liveHasHoles_ = false;
}

// Only zeroes the ids; routinePass erases the entries. That lets a running routine stop itself or
// others without shifting the indices the pass is using.
void Scene::stopRoutinesOf(const Behaviour& b) {
    for (auto& r : routines_) {
        if (r.owner.rawSlot() == b.slot() && r.owner.rawGeneration() == b.generation()) r.id = 0;
    }
}

// ---- cloning ----------------------------------------------------------------------------

void Scene::CopyTable::sort() {
    const auto bySlot = [](const Entry& a, const Entry& b) { return a.slot < b.slot; };
    // A template's objects got their slots in the order they are cloned in, so the table is
    // often in order already.
    if (!std::is_sorted(entries.begin(), entries.end(), bySlot))
        std::sort(entries.begin(), entries.end(), bySlot);
}

// A binary search, so sort() must have run after the last add. The generation has to match as
// well, because a slot number alone does not identify an object.
Object* Scene::CopyTable::find(std::uint32_t slot, std::uint32_t generation) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), slot,
                               [](const Entry& e, std::uint32_t s) { return e.slot < s; });
    return it != entries.end() && it->slot == slot && it->generation == generation ? it->copy
                                                                                   : nullptr;
}

namespace {
struct CopyMap final : RefVisitor {
    const Scene::CopyTable* copies = nullptr;
    void visit(std::uint32_t& slot, std::uint32_t& generation) override {
        const Object* copy = copies->find(slot, generation);
        // A reference to something outside the cloned tree has no entry and keeps its target, so
        // the copy shares it with the original.
        if (!copy) return;
        slot = copy->slot();
        generation = copy->generation();
    }
};
}  // namespace

// Copies one object and then its children, depth first, and records each original with its copy in
// the table. References inside the copied components still point at the originals until
// instantiateInto remaps them.
SceneObject& Scene::cloneTree(const SceneObject& original, Transform* parent, CopyTable& copies) {
    SceneObject& copy = createSized(original.name_, parent, original.components_.size());
    copy.setTag(original.tag_);
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.forgetActiveInHierarchy();
    const Transform& from = original.transform();
    Transform& to = copy.transform();
    to.localPosition_ = from.localPosition_;
    to.localRotation_ = from.localRotation_;
    to.localScale_ = from.localScale_;
    to.localStamp_ = Transform::nextLocalStamp();
    to.markDirty();
    copies.add(original, copy, nullptr);
    copies.add(from, to, &to);
    // Sized once: most template objects carry several components and children.
    to.children_.reserve(from.children_.size());
    // Starts at 1 because component 0 is the transform, which the new object already has and which
    // was copied field by field above.
    for (std::size_t k = 1; k < original.components_.size(); ++k) {
        const Component& c = *original.components_[k];
        if (c.destroyPending_) continue;
        auto cloned = c.type_->clone(c);
        if (!cloned) continue;
        Component& attached = copy.attach(std::move(cloned), *c.type_);
        copies.add(c, attached, &attached);
    }
    for (Transform* child : from.children_) {
        if (!child->gameObject().destroyPending_) cloneTree(child->gameObject(), &to, copies);
    }
    return copy;
}

SceneObject& Scene::instantiateInto(const SceneObject& original, Transform* parent,
                                    bool worldPositionStays, CopyTable& copies) {
    // The batch holds back every hook until references are remapped and the parent is set, so no
    // onCreate sees a half-built copy.
    beginBatch();
    // Cloned without a parent and attached further down. If the parent lay inside the original,
    // attaching first would add the copy to the children still being walked, and the cloning would
    // never end.
    SceneObject& root = cloneTree(original, nullptr, copies);
    root.name_ += "(Clone)";
    copies.sort();
    CopyMap remap;
    remap.copies = &copies;
    // Needs the complete table, since a component may refer to an object that was cloned after it.
    // Entries for the scene objects themselves carry no component and are skipped.
    for (const CopyTable::Entry& e : copies.entries) {
        if (e.component) e.component->type_->visitRefs(*e.component, remap);
    }
    if (parent) root.transform().setParent(parent, worldPositionStays);
    endBatch();
    return root;
}

SceneObject& Scene::instantiate(const SceneObject& original, Transform* parent,
                                bool worldPositionStays) {
    CopyTable copies;
    return instantiateInto(original, parent, worldPositionStays, copies);
}

SceneObject& Scene::instantiate(const SceneObject& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    // This outer batch makes the inner one in instantiateInto close without waking anything, so
    // onCreate and onEnable already see the final position.
    beginBatch();
    SceneObject& root = instantiate(original, parent, false);
    root.transform().setPositionAndRotation(position, rotation);
    endBatch();
    return root;
}

Component* Scene::instantiateComponent(const Component& component, const Vector3& position,
                                       const Quaternion& rotation, Transform* parent) {
    CopyTable copies;
    beginBatch();
    SceneObject& root = instantiateInto(component.gameObject(), parent, false, copies);
    root.transform().setPositionAndRotation(position, rotation);
    // The table maps the original component to its copy. The result is null when that component
    // was not cloned, for example because it was already marked for destruction.
    Component* copy =
        static_cast<Component*>(copies.find(component.slot(), component.generation()));
    endBatch();
    // Hooks run by endBatch may have destroyed the copy, so callers must be ready for null.
    return copy && copy->alive() ? copy : nullptr;
}

// ---- destruction ------------------------------------------------------------------------

void Scene::destroy(SceneObject& object, float delay) {
    if (object.destroyPending_) return;
    if (delay > 0) {
        // Held through a Ref, so an object that is destroyed before its time simply leaves a dead
        // entry for processDestroys to drop. The delay counts in scaled game time.
        delayedDestroys_.push_back({Ref<Object>(&object), Time::timeAsDouble() + delay});
        return;
    }
    markDestroyed(object);
}

void Scene::destroy(Component& component, float delay) {
    if (component.destroyPending_) return;
    if (dynamic_cast<Transform*>(&component)) {
        Log::error("a transform cannot be destroyed; destroy its object ({})", component.name());
        return;
    }
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<Object>(&component), Time::timeAsDouble() + delay});
        return;
    }
    markDestroyed(component);
}

void Scene::markDestroyed(SceneObject& object) {
    if (object.destroyPending_) return;
    // Set before the components are marked: they check it and stay out of componentDestroyQueue_,
    // since they go with the object.
    object.destroyPending_ = true;
    for (auto& c : object.components_)
        markDestroyed(*c);
    object.releaseIdentity();
    destroyQueue_.push_back(&object);
    for (Transform* child : object.transform().children_)
        markDestroyed(child->gameObject());
}

// Silences the component at once, but onDisable and onDestroy wait for finishDestroy. Until then
// enableDelivered_ and created_ must stay as they are, because they tell it which callbacks are
// owed.
void Scene::markDestroyed(Component& c) {
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    countType(c.type().id, -1);
    if (auto* b = asBehaviour(c)) {
        removeLive(*b);
        stopRoutinesOf(*b);
    }
    c.releaseIdentity();
    if (!c.owner_->destroyPending_) componentDestroyQueue_.push_back(&c);
}

// Delivers only the callbacks that are owed: no onDisable without an onEnable, no onDestroy
// without an onCreate. The flags are cleared first, so a component reached through both its own
// queue and its object's gets each one once.
void Scene::finishDestroy(Component& c) {
    if (c.enableDelivered_) {
        c.enableDelivered_ = false;
        c.onDisable();
    }
    if (c.created_) {
        c.created_ = false;
        c.onDestroy();
    }
}

void Scene::processDestroys() {
    const double now = Time::timeAsDouble() + Time::kTimerSlack;
    for (std::size_t i = 0; i < delayedDestroys_.size(); ++i) {
        if (delayedDestroys_[i].due > now) continue;
        // Null if the target has died in the meantime; both casts below then give null and nothing
        // happens.
        Object* target = delayedDestroys_[i].target.get();
        delayedDestroys_[i].target = nullptr;
        if (auto* o = dynamic_cast<SceneObject*>(target)) markDestroyed(*o);
        if (auto* c = dynamic_cast<Component*>(target)) destroy(*c);
    }
    // Drops the entries handled above together with those whose target was destroyed some other
    // way.
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });

    // Callbacks may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        // All callbacks of this round run before any of its components is freed, so one
        // component's onDestroy can still reach another that is going too.
        for (Component* c : components)
            finishDestroy(*c);
        for (Component* c : components) {
            if (c->owner_->destroyPending_) continue;  // goes with its object below
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (SceneObject* o : objects) {
            // Runs from the last component to the first, so the transform at index 0 comes last.
            for (std::size_t k = o->components_.size(); k-- > 0;)
                finishDestroy(*o->components_[k]);
        }
        for (SceneObject* o : objects) {
            Transform& t = o->transform();
            // Only the top of a dying tree has a surviving parent to leave. Links inside the tree
            // stay, as both ends are freed together.
            if (t.parent_ && !t.parent_->gameObject().destroyPending_) t.detachFromParent();
        }
        // Mostly young objects go (rounds, effects): only the list from the oldest of them on
        // is compacted, and only what moved is renumbered.
        std::size_t from = objects_.size();
        for (SceneObject* o : objects) {
            // Must come before the renumbering below, since unindexTag searches by the old
            // indices.
            unindexTag(*o);
            o->removed_ = true;
            from = std::min(from, o->index_);
        }
        std::size_t w = from;
        // With 100 objects and 90 and 95 removed, only 90 to 99 are walked: old 91 becomes 90, old
        // 96 becomes 94, and 98 remain. Survivors keep their creation order, which the tag lists
        // and find() rely on.
        for (std::size_t r = from; r < objects_.size(); ++r) {
            if (objects_[r]->removed_) continue;
            if (w != r) objects_[w] = std::move(objects_[r]);
            objects_[w]->index_ = w;
            ++w;
        }
        objects_.resize(std::min(w, objects_.size()));
    }
}

// ---- frame phases -----------------------------------------------------------------------

void Scene::runStarts() {
    // Repeats until the queue is empty, so a behaviour enabled by another's onStart gets its own
    // in the same call.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            if (!b) continue;
            b->startQueued_ = false;
            if (b->started_ || !b->enableDelivered_) continue;  // re-queued when enabled again
            b->started_ = true;
            b->onStart();
        }
    }
}

void Scene::fixedStep() {
    runStarts();
    {
        FrameProfile::Scope scripts(FrameProfile::Section::Behaviours);
        forLive(BehaviourHook::FixedUpdate, [](Behaviour& b) { b.fixedUpdate(); });
    }
    const float dt = Time::fixedDeltaTime();
    // Services step after all the behaviours' fixedUpdate calls and so work with what those have
    // just set.
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i)
        serviceOrder_[i]->fixedStep(dt);
}

void Scene::updatePass() {
    runStarts();
    FrameProfile::Scope scripts(FrameProfile::Section::Behaviours);
    forLive(BehaviourHook::Update, [](Behaviour& b) { b.update(); });
}

void Scene::invokePass() {
    FrameProfile::Scope scripts(FrameProfile::Section::Behaviours);
    const double now = Time::timeAsDouble() + Time::kTimerSlack;
    // The due list lives in a member so steady frames allocate nothing; it is taken for the
    // pass so a nested pass (a call that ticks the scene) cannot clobber it.
    std::vector<std::size_t> due = std::move(dueScratch_);
    due.clear();
    for (std::size_t i = 0; i < invocations_.size(); ++i) {
        if (!invocations_[i].cancelled && invocations_[i].due <= now) due.push_back(i);
    }
    // The sort is stable, so calls due at the same time run in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        return invocations_[a].due < invocations_[b].due;
    });
    for (std::size_t i : due) {
        Invocation& inv = invocations_[i];
        // A call made earlier in this pass may have cancelled this one.
        if (inv.cancelled) continue;
        if (!inv.owner) {
            inv.cancelled = true;
            continue;
        }
        // A negative interval marks a one-shot call. A repeating call that fell behind does not
        // catch up in a burst: due at 1.0 with interval 0.5 and now at 3.2, it is next due at 3.2,
        // not 1.5.
        if (inv.interval < 0) {
            inv.cancelled = true;
        } else {
            // A zero interval repeats once per frame.
            inv.due = std::max(inv.due + inv.interval, now + (inv.interval > 0 ? 0.0 : 1e-9));
        }
        // The call may schedule more and move the list: hold the function outside it and put
        // it back by index (entries are only appended during the pass).
        std::function<void()> fn = std::move(inv.fn);
        fn();
        if (i < invocations_.size()) invocations_[i].fn = std::move(fn);
    }
    dueScratch_ = std::move(due);
    // Cancelled entries are erased only now, because the indices in the due list would be wrong if
    // the list shrank during the calls.
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

void Scene::routinePass() {
    FrameProfile::Scope scripts(FrameProfile::Section::Behaviours);
    // The count is fixed up front, so routines started during the pass are first ticked in the
    // next one.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (routines_[i].id == 0) continue;
        Behaviour* owner = routines_[i].owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            routines_[i].id = 0;
            continue;
        }
        // Moved out for the tick, since the routine may start others and make routines_ reallocate
        // under it.
        Routine r = std::move(routines_[i].routine);
        const bool finished = r.tick();
        if (finished) routines_[i].id = 0;
        // The id is read again because the routine may have been stopped during its own tick. In
        // that case it is not put back and is destroyed with r, after the tick has returned.
        if (routines_[i].id != 0) routines_[i].routine = std::move(r);
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.id == 0; });
}

void Scene::lateUpdatePass() {
    FrameProfile::Scope scripts(FrameProfile::Section::Behaviours);
    forLive(BehaviourHook::LateUpdate, [](Behaviour& b) { b.lateUpdate(); });
}

void Scene::renderPass() {
    // Every service finishes endOfFrame before the first one renders, so a renderer sees the
    // settled state of all of them.
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i)
        serviceOrder_[i]->endOfFrame();
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i)
        serviceOrder_[i]->render();
}

void Scene::guiPass() {
    forLive(BehaviourHook::OnGui, [](Behaviour& b) { b.onGui(); });
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i)
        serviceOrder_[i]->gui();
}

// ---- lookups ----------------------------------------------------------------------------

namespace {
// True when the object's ancestors match the leading path segments, nearest first.
bool matchesPath(const SceneObject& o, std::string_view path) {
    // Compares from the last segment upwards. For "/A/B" the object must be named B, its parent A,
    // and A must have no parent; "A/B" without the leading slash accepts A at any depth.
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    const Transform* t = &o.transform();
    while (true) {
        const auto slash = path.rfind('/');
        const std::string_view last =
            slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!t || t->gameObject().name() != last) return false;
        if (slash == std::string_view::npos) return !rooted || !t->parent();
        path = path.substr(0, slash);
        t = t->parent();
    }
}
}  // namespace

// Returns the first active match in creation order, or null. It scans the whole object list, and a
// match that is inactive is passed over rather than ending the search.
SceneObject* Scene::find(std::string_view nameOrPath) const {
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (auto& o : objects_) {
        if (o->destroyPending_) continue;
        if (!(isPath ? matchesPath(*o, nameOrPath) : o->name_ == nameOrPath)) continue;
        if (o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

void Scene::indexTag(SceneObject& o) {
    if (o.tag_ == kUntagged) return;
    auto& list = tagged_[o.tag_];
    // The object list keeps creation order (objects join at its end and compaction keeps the
    // order), so its indices order each tag's list the way lookups answer.
    auto at = std::upper_bound(list.begin(), list.end(), o.index_,
                               [](std::size_t i, const SceneObject* x) { return i < x->index_; });
    list.insert(at, &o);
}

void Scene::unindexTag(SceneObject& o) {
    if (o.tag_ == kUntagged) return;
    auto it = tagged_.find(o.tag_);
    if (it == tagged_.end()) return;
    // The list is in object-list order, so the object is found by its index; a whole scan
    // per destroyed round made a long tag list cost its length each time.
    auto& list = it->second;
    auto at = std::lower_bound(list.begin(), list.end(), o.index_,
                               [](const SceneObject* x, std::size_t i) { return x->index_ < i; });
    // If the object is not where its index says, the whole list is scanned, so that no pointer to
    // it is left behind once it is freed.
    if (at != list.end() && *at == &o)
        list.erase(at);
    else
        std::erase(list, &o);
    if (list.empty()) tagged_.erase(it);
}

template <class F>
void Scene::forEachWithTag(std::string_view tag, F&& fn) const {
    auto visit = [&](SceneObject& o) {
        // Destroyed objects stay indexed until processDestroys, so they are filtered here. Skipped
        // objects count as true, which keeps the walk going.
        return o.destroyPending_ || !o.activeInHierarchy() || fn(o);  // false: stop
    };
    if (tag == kUntagged) {  // not indexed: the untagged are most of the scene
        for (auto& o : objects_) {
            if (o->tag_ == tag && !visit(*o)) return;
        }
        return;
    }
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    // Walks the index itself, so fn must not create, tag or free objects. Both callers only record
    // pointers.
    for (SceneObject* o : it->second) {
        if (!visit(*o)) return;
    }
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachWithTag(tag, [&](SceneObject& o) {
        found = &o;
        return false;
    });
    return found;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    findAllWithTag(tag, out);
    return out;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    // Cleared first, so a caller can pass the same vector again and reuse its storage.
    out.clear();
    forEachWithTag(tag, [&](SceneObject& o) {
        out.push_back(&o);
        return true;
    });
}
