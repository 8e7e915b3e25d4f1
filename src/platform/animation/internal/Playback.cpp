/*
 * Samples clips into a weighted pose and writes the result to transforms and registered float
 * properties. A frame goes through `apply`: samples are sorted by layer, each clip's binding is
 * checked or rebuilt, its curves are evaluated into contributions, and those are summed per
 * channel before anything is written. `BindingCache` turns paths and property names into targets,
 * while `PoseMixer` keeps slots (transforms), channels (one driven property of a slot) and clip
 * bindings, which refer to each other by index. Writing waits until all layers are blended, so the
 * sampling of a frame reads the pose as it stood before that frame.
 */
#include "platform/animation/internal/Playback.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <bit>

namespace animation_internal {

Transform* BindingCache::resolve(Transform& root, const std::string& path) {
    if (path.empty()) return &root;
    // Creates the entry even when the search then fails, because the flag that limits the log to
    // one line per path lives in it. A failed path is searched again on the next call.
    Entry& e = paths_[path];
    if (Transform* t = e.target.get()) return t;
    // Not found yet or gone: children may be added or replaced while the clip plays.
    Transform* t = root.find(path);
    e.target = t;
    if (!t && !e.warned) {
        e.warned = true;
        Log::warn("animation on {}: no child at \"{}\"", root.gameObject().name(), path);
    }
    return t;
}

int BindingCache::floatId(const std::string& name) {
    auto it = floats_.find(name);
    // A stored -1 means the name has already been warned about, not that the answer is final. The
    // lookup is repeated until an id turns up, and from then on the stored id is returned.
    if (it != floats_.end() && it->second >= 0) return it->second;
    const int id = AnimatedFloats::find(name);
    if (id < 0 && it == floats_.end()) Log::warn("animation: no float property \"{}\"", name);
    floats_[name] = id;
    return id;
}

namespace {
bool isEuler(AnimatedProperty p) {
    return p == AnimatedProperty::EulerX || p == AnimatedProperty::EulerY ||
           p == AnimatedProperty::EulerZ;
}
// Bit for bit, so a cached result is only reused for exactly the input that made it (signed
// zeros included).
bool same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool same(const Vector3& a, const Vector3& b) {
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}
bool same(const Quaternion& a, const Quaternion& b) {
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z) && same(a.w, b.w);
}
bool sortedByTime(const std::vector<Keyframe>& keys) {
    return std::is_sorted(keys.begin(), keys.end(),
                          [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}
}  // namespace

// Finds the slot of a transform or makes one. The scan runs through the whole list before a dead
// slot is reused, since the target may already own a later slot and must not get two.
std::uint32_t PoseMixer::slotFor(Transform* target) {
    std::uint32_t free = kNone;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        Transform* alive = s.ref.get();
        // The address alone is not enough: a new transform can be allocated where a destroyed one
        // was, so the slot must also still be alive to match.
        if (alive && s.raw == target) return i;
        if (!alive && free == kNone) free = i;
    }
    // A slot whose transform is gone is reused; bindings that still name it hold its old Ref
    // and see the change.
    Slot fresh;
    fresh.raw = target;
    fresh.ref = target;
    if (free != kNone) {
        // Overwriting the whole slot drops the remembered angles of the old transform. Channels
        // naming this index now serve the new one.
        slots_[free] = fresh;
        return free;
    }
    slots_.push_back(fresh);
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

// A linear search that appends on a miss. Channels are not removed one by one, so the indices
// stored in bindings stay good while the list grows.
std::uint32_t PoseMixer::channelFor(std::uint32_t slot, AnimatedProperty property, int floatId) {
    for (std::uint32_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.slot == slot && c.property == property && c.floatId == floatId) return i;
    }
    Channel c;
    c.slot = slot;
    c.property = property;
    c.floatId = floatId;
    channels_.push_back(c);
    return static_cast<std::uint32_t>(channels_.size() - 1);
}

void PoseMixer::bind(ClipBinding& b, Transform& root, BindingCache& bindings) {
    const AnimationClip& clip = *b.clip;
    const std::size_t n = clip.curves.size();
    // With an unchanged curve count the old entries are kept, so live targets and key hints
    // survive a rebind. Groups and slots are always rebuilt below.
    if (b.curves.size() != n) b.curves.assign(n, BoundCurve());
    b.curveCount = n;
    b.curveData = clip.curves.data();
    b.groups.clear();
    b.slots.clear();
    b.retry = false;
    b.bound = true;
    for (std::size_t i = 0; i < n; ++i) {
        const CurveBinding& curve = clip.curves[i];
        BoundCurve& bc = b.curves[i];
        bc.channel = kNone;
        bc.group = kNone;
        bc.unresolved = false;
        bc.property = curve.property;
        bc.keyCount = curve.curve.keys.size();
        bc.sorted = sortedByTime(curve.curve.keys);
        // The segment after the hint needs a key at hint + 1. With 3 keys, hints 0 and 1 are kept
        // and 2 goes back to 0; with no keys or one key it is always 0.
        if (bc.keyHint + 1 >= bc.keyCount) bc.keyHint = 0;
        // A target that still lives stays bound, wherever the path leads now.
        Transform* t = curve.path.empty() ? &root : bc.target.get();
        if (!t) {
            t = bindings.resolve(root, curve.path);
            bc.target = t;
        }
        if (!t) {
            bc.unresolved = true;
            b.retry = true;
            continue;
        }
        // Taken before the float lookup, so a transform whose float property is still missing is
        // also listed in `b.slots` and its destruction invalidates the binding.
        const std::uint32_t slot = slotFor(t);
        if (std::none_of(b.slots.begin(), b.slots.end(),
                         [&](const SlotUse& u) { return u.slot == slot; }))
            b.slots.push_back({slot, slots_[slot].ref});
        if (isEuler(curve.property)) {
            auto g = std::find_if(b.groups.begin(), b.groups.end(),
                                  [&](const EulerGroup& e) { return e.slot == slot; });
            if (g == b.groups.end()) {
                // The group feeds the EulerX channel even if the clip keys just Y or Z, because
                // that channel carries the whole rotation.
                b.groups.push_back({slot, channelFor(slot, AnimatedProperty::EulerX, -1), 0, {}});
                // `push_back` may have moved the list, so the iterator is taken again.
                g = b.groups.end() - 1;
            }
            // Relies on the three Euler values being consecutive in X, Y, Z order. EulerY gives
            // axis 1 and sets bit 2; all three axes make 1 + 2 + 4 = 7, the mask `apply` tests
            // for.
            bc.axis = static_cast<int>(curve.property) - static_cast<int>(AnimatedProperty::EulerX);
            g->axes |= 1 << bc.axis;
            bc.group = static_cast<std::uint32_t>(g - b.groups.begin());
            continue;
        }
        int id = -1;
        if (curve.property == AnimatedProperty::Float) {
            id = bindings.floatId(curve.propertyName);
            if (id < 0) {
                bc.unresolved = true;
                b.retry = true;
                continue;
            }
        }
        bc.channel = channelFor(slot, curve.property, id);
    }
}

// Tells whether the table made by `bind` can be used as it is. False makes `bindingFor` bind
// again, which is also how a target or property that has since appeared gets picked up.
bool PoseMixer::stillValid(ClipBinding& b, Transform& root, BindingCache& bindings) {
    const AnimationClip& clip = *b.clip;
    if (!b.bound || b.curveCount != clip.curves.size() || b.curveData != clip.curves.data())
        return false;
    for (const SlotUse& u : b.slots) {
        const Slot& s = slots_[u.slot];
        // The slot may have been handed to another transform since binding, so its reference must
        // match the recorded one as well as be alive.
        if (!(s.ref == u.ref) || !s.ref.get()) return false;
    }
    for (std::size_t i = 0; i < b.curveCount; ++i) {
        if (b.curves[i].property != clip.curves[i].property) return false;
    }
    if (!b.retry) return true;
    // Look again for what was missing, as often as the clip plays: children may be added
    // while it does, and modules may register their float properties late.
    for (std::size_t i = 0; i < b.curveCount; ++i) {
        const BoundCurve& bc = b.curves[i];
        if (!bc.unresolved) continue;
        const CurveBinding& curve = clip.curves[i];
        // An unresolved curve that does have a live target lacks its float property, so the name
        // is looked up instead of the path.
        if (!bc.target.get()) {
            if (bindings.resolve(root, curve.path)) return false;
        } else if (bindings.floatId(curve.propertyName) >= 0) {
            return false;
        }
    }
    return true;
}

// Finds or creates the table for a clip, keyed by address and confirmed by identity. The reference
// points into `clips_` and may dangle once another clip is added, so `apply` fetches it anew for
// each sample.
PoseMixer::ClipBinding& PoseMixer::bindingFor(Transform& root, const AnimationClip& clip,
                                              BindingCache& bindings) {
    auto it = std::find_if(clips_.begin(), clips_.end(),
                           [&](const ClipBinding& c) { return c.clip == &clip; });
    if (it == clips_.end()) {
        clips_.emplace_back();
        it = clips_.end() - 1;
        it->clip = &clip;
        it->identity = clip.identity();
    } else if (it->identity != clip.identity()) {
        // Another clip where a freed one was: nothing of the old binding applies.
        *it = ClipBinding();
        it->clip = &clip;
        it->identity = clip.identity();
    }
    if (!stillValid(*it, root, bindings)) bind(*it, root, bindings);
    return *it;
}

const Vector3& PoseMixer::baseEuler(Slot& slot) {
    if (slot.baseFrame == frame_) return slot.base;
    slot.baseFrame = frame_;
    const Transform& t = *slot.raw;
    // The remembered angles hold only while the transform still has the rotation written last. If
    // something else turned it in between, the angles are read from the transform.
    if (slot.memo && slot.written == t.localRotation()) {
        if (!slot.memoEulerKnown) {
            slot.memoEuler = slot.written.eulerAngles();
            slot.memoEulerKnown = true;
        }
        slot.base = slot.memoEuler;
    } else {
        slot.base = t.localEulerAngles();
    }
    return slot.base;
}

// A contribution's weight joins its channel's sum for the layer (in contribution order).
void PoseMixer::gather(std::uint32_t index, float weight) {
    Channel& ch = channels_[index];
    // The first touch in a frame resets the sums, so idle channels cost nothing. The normalised
    // rotation is left alone, as it is meant to be reused across frames.
    if (ch.frame != frame_) {
        ch.frame = frame_;
        ch.inLayer = false;
        ch.remaining = 1;
        ch.layerSum = 0;
        ch.total = 0;
        ch.value = 0;
        ch.rotation = {0, 0, 0, 0};
        ch.euler = {};
        ch.contributors = 0;
        touched_.push_back(index);
    }
    if (!ch.inLayer) {
        ch.inLayer = true;
        layerTouched_.push_back(index);
    }
    ch.layerSum += weight;
}

// Runs at the end of a frame and also before each float setter, so the flags must be cleared here
// for later axes to start a new pending write.
void PoseMixer::flushPending() {
    for (std::uint32_t i : pendingSlots_) {
        Slot& s = slots_[i];
        if (s.positionPending) s.raw->setLocalPosition(s.position);
        if (s.scalePending) s.raw->setLocalScale(s.scale);
        s.positionPending = s.scalePending = false;
    }
    pendingSlots_.clear();
}

void PoseMixer::write(Channel& ch) {
    Slot& slot = slots_[ch.slot];
    Transform& t = *slot.raw;
    // Dividing by the weight that arrived undoes a partial fade: a lone sample of 8 at weight 0.25
    // sums to 2, and 2 / 0.25 is 8 again. The caller ensures `total` is above 0.
    const float v = ch.value / ch.total;
    auto pend = [&](bool& pending, Vector3& into, const Vector3& current) {
        // A slot is queued once even when both position and scale are pending. Starting from the
        // current vector keeps unkeyed axes, and axes already flushed this frame.
        if (!pending && !slot.positionPending && !slot.scalePending) pendingSlots_.push_back(ch.slot);
        if (!pending) into = current;
        pending = true;
    };
    switch (ch.property) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ:
            pend(slot.positionPending, slot.position, t.localPosition());
            slot.position[static_cast<int>(ch.property) -
                          static_cast<int>(AnimatedProperty::PositionX)] = v;
            break;
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ:
            pend(slot.scalePending, slot.scale, t.localScale());
            slot.scale[static_cast<int>(ch.property) - static_cast<int>(AnimatedProperty::ScaleX)] =
                v;
            break;
        case AnimatedProperty::EulerX: {
            // Rotation sums are not divided by `total`, since normalising removes the scale. A sum
            // identical to the last one reuses its unit quaternion.
            if (!ch.normalised || !same(ch.blended, ch.rotation)) {
                ch.blended = ch.rotation;
                ch.unit = ch.rotation.normalized();
                ch.normalised = true;
            }
            const Quaternion q = ch.unit;
            t.setLocalRotation(q);
            slot.memo = true;
            slot.written = q;
            // A blend's angles are read back from the quaternion only if a partial clip needs
            // them later.
            slot.memoEulerKnown = ch.contributors == 1;
            if (slot.memoEulerKnown) slot.memoEuler = ch.euler;
            break;
        }
        case AnimatedProperty::Float:
            // Setters may run game code: the transforms are written as far as they were.
            flushPending();
            AnimatedFloats::set(ch.floatId, t.gameObject(), v);
            break;
        case AnimatedProperty::EulerY:
        case AnimatedProperty::EulerZ:
            break;  // folded into the EulerX rotation channel
    }
}

// Reorders the caller's sample list in place. Each layer takes two passes, because a
// contribution's share depends on the weight sum of the whole layer.
void PoseMixer::apply(Transform& root, std::vector<Sample>& samples, BindingCache& bindings) {
    // The first frame is 1, so the 0 in new slots and channels reads as not yet touched.
    ++frame_;
    touched_.clear();
    // Higher layers first, keeping the order within a layer (insertion sort: a handful of
    // samples, and no buffer to allocate).
    for (std::size_t i = 1; i < samples.size(); ++i) {
        for (std::size_t j = i; j > 0 && samples[j - 1].layer < samples[j].layer; --j)
            std::swap(samples[j - 1], samples[j]);
    }

    for (std::size_t begin = 0; begin < samples.size();) {
        std::size_t end = begin;
        while (end < samples.size() && samples[end].layer == samples[begin].layer)
            ++end;

        contributions_.clear();
        layerTouched_.clear();
        for (std::size_t s = begin; s < end; ++s) {
            const Sample& sample = samples[s];
            if (sample.weight <= 0 || !sample.clip) continue;
            const AnimationClip& clip = *sample.clip;
            ClipBinding& b = bindingFor(root, clip, bindings);
            for (EulerGroup& g : b.groups) {
                // Axes the clip keys replace the base; the others keep it.
                if (g.axes != 7) g.euler = baseEuler(slots_[g.slot]);
            }
            for (std::size_t ci = 0; ci < b.curveCount; ++ci) {
                BoundCurve& bc = b.curves[ci];
                if (bc.channel == kNone && bc.group == kNone) continue;
                const AnimationCurve& curve = clip.curves[ci].curve;
                // Adding or removing keys leaves the curve list where it is, so `stillValid` does
                // not notice; the order is checked again here.
                if (curve.keys.size() != bc.keyCount) {
                    bc.keyCount = curve.keys.size();
                    bc.sorted = sortedByTime(curve.keys);
                }
                const float v = bc.sorted ? curve.evaluate(sample.localTime, bc.keyHint)
                                          : curve.evaluate(sample.localTime);
                if (bc.group != kNone) {
                    // Euler axes are collected first and become one rotation after all curves of
                    // the clip are read.
                    b.groups[bc.group].euler[bc.axis] = v;
                    continue;
                }
                contributions_.push_back({bc.channel, sample.weight, v, {}, {}});
                gather(bc.channel, sample.weight);
            }
            for (EulerGroup& g : b.groups) {
                if (!g.converted || !same(g.convertedEuler, g.euler)) {
                    g.rotation = Quaternion::euler(g.euler);
                    g.convertedEuler = g.euler;
                    g.converted = true;
                }
                // The rotation is copied because two samples of the same clip share one binding,
                // and the second overwrites the group.
                contributions_.push_back({g.channel, sample.weight, 0, g.rotation, g.euler});
                gather(g.channel, sample.weight);
            }
        }

        for (const Contribution& c : contributions_) {
            Channel& ch = channels_[c.channel];
            // Sums above 1 are scaled down, smaller ones are not. Weights 0.5 and 1.5 give shares
            // 0.25 and 0.75; if higher layers left 0.4, these become 0.1 and 0.3.
            const float f = c.weight / std::max(1.0f, ch.layerSum) * ch.remaining;
            if (f <= 0) continue;
            ch.total += f;
            ++ch.contributors;
            if (ch.property == AnimatedProperty::EulerX) {
                // Sum on one hemisphere so opposite signs of the same turn do not cancel.
                const float sign =
                    ch.contributors > 1 && Quaternion::dot(ch.rotation, c.rotation) < 0 ? -1.0f
                                                                                        : 1.0f;
                ch.rotation.x += sign * f * c.rotation.x;
                ch.rotation.y += sign * f * c.rotation.y;
                ch.rotation.z += sign * f * c.rotation.z;
                ch.rotation.w += sign * f * c.rotation.w;
                // Holds the latest contributor's angles, which `write` uses only when there was a
                // single one.
                ch.euler = c.euler;
            } else {
                ch.value += f * c.value;
            }
        }
        for (std::uint32_t i : layerTouched_) {
            Channel& ch = channels_[i];
            // What this layer leaves for lower ones: a sum of 0.6 leaves 0.4, and a following
            // layer of 0.5 leaves 0.2. A sum of 1 or more leaves nothing.
            ch.remaining *= 1 - std::min(1.0f, ch.layerSum);
            ch.layerSum = 0;
            ch.inLayer = false;
        }
        begin = end;
    }

    // Position and scale axes of a transform go out as one write each.
    for (std::uint32_t i : touched_) {
        Channel& ch = channels_[i];
        // Guards the division in `write`.
        if (ch.total > 0) write(ch);
    }
    flushPending();
}

}  // namespace animation_internal
