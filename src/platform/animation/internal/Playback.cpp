/*
 * Turns weighted clip samples into local positions, rotations, scales and named float values on
 * the objects below a root. The binding cache resolves curve paths to transforms and property
 * names to ids, looking again when a target is missing or gone. The mixer works through the
 * samples from the highest layer down, gathers what each adds to a channel, and passes the share a
 * layer leaves unused to the layers below. Transforms are written only after the last layer, so
 * reads of the current pose during mixing do not see half-finished results.
 */
#include "platform/animation/internal/Playback.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace animation_internal {

Transform* BindingCache::resolve(Transform& root, const std::string& path) {
    if (path.empty()) return &root;
    Entry& e = paths_[path];
    // A destroyed target reads as null through the reference, which sends the lookup back to the
    // hierarchy.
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

const std::vector<Transform*>& BindingCache::targets(Transform& root, const AnimationClip& clip) {
    auto it = std::find_if(clips_.begin(), clips_.end(),
                           [&](const ClipTargets& c) { return c.clip == &clip; });
    if (it == clips_.end()) {
        clips_.push_back({&clip, {}, {}});
        it = clips_.end() - 1;
    }
    ClipTargets& c = *it;
    const std::size_t n = clip.curves.size();
    // Both lists run parallel to the clip's curves by index, so a changed curve count starts them
    // over.
    if (c.refs.size() != n) {
        c.refs.assign(n, Ref<Transform>());
        c.targets.assign(n, nullptr);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& path = clip.curves[i].path;
        if (path.empty()) {
            c.targets[i] = &root;
            continue;
        }
        Transform* t = c.refs[i].get();
        if (!t) {
            t = resolve(root, path);
            c.refs[i] = t;
        }
        // The raw pointers are refreshed on each call and are null for a path that was not found,
        // which apply skips.
        c.targets[i] = t;
    }
    return c.targets;
}

int BindingCache::floatId(const std::string& name) {
    auto it = floats_.find(name);
    // Only a found id is final. A miss is looked up again each time, since the property may be
    // registered later, while the stored -1 keeps the warning from repeating.
    if (it != floats_.end() && it->second >= 0) return it->second;
    const int id = AnimatedFloats::find(name);
    if (id < 0 && it == floats_.end()) Log::warn("animation: no float property \"{}\"", name);
    floats_[name] = id;
    return id;
}

std::size_t PoseMixer::channelFor(Transform* target, AnimatedProperty property, int floatId) {
    // A channel is one target, property and float id, with -1 as the id for everything but Float.
    // Samples that animate the same thing therefore meet in one channel.
    for (std::size_t i = channels_.size(); i-- > 0;) {
        const Channel& c = channels_[i];
        if (c.target == target && c.property == property && c.floatId == floatId) return i;
    }
    Channel c;
    c.target = target;
    c.property = property;
    c.floatId = floatId;
    channels_.push_back(c);
    return channels_.size() - 1;
}

Vector3 PoseMixer::baseEuler(Transform& target) const {
    // Several Euler triples describe the same rotation, so angles decoded from the quaternion can
    // differ from those last applied. The remembered triple is used only while the rotation is
    // still the one written here; if other code has turned the object, the angles are decoded
    // anew. Checking the reference as well as the address rules out a new transform at a reused
    // address.
    for (const EulerMemo& m : memos_) {
        if (m.raw == &target && m.target.get() == &target && m.written == target.localRotation())
            return m.euler;
    }
    return target.localEulerAngles();
}

void PoseMixer::remember(Transform& target, Vector3 euler, Quaternion written) {
    for (EulerMemo& m : memos_) {
        if (m.raw == &target && m.target.get() == &target) {
            m.euler = euler;
            m.written = written;
            return;
        }
    }
    // Entries of destroyed transforms are cleared only when a new one is added, which keeps the
    // list from growing without end.
    std::erase_if(memos_, [](const EulerMemo& m) { return !m.target; });
    memos_.push_back({&target, Ref<Transform>(target), euler, written});
}

namespace {
bool isEuler(AnimatedProperty p) {
    return p == AnimatedProperty::EulerX || p == AnimatedProperty::EulerY ||
           p == AnimatedProperty::EulerZ;
}
}  // namespace

void PoseMixer::apply(Transform& root, std::vector<Sample>& samples, BindingCache& bindings) {
    channels_.clear();
    // Puts higher layers first and samples of one layer side by side, as the grouping below needs.
    // It reorders the caller's vector.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const Sample& a, const Sample& b) { return a.layer > b.layer; });

    for (std::size_t begin = 0; begin < samples.size();) {
        std::size_t end = begin;
        while (end < samples.size() && samples[end].layer == samples[begin].layer)
            ++end;

        contributions_.clear();
        for (std::size_t s = begin; s < end; ++s) {
            const Sample& sample = samples[s];
            if (sample.weight <= 0 || !sample.clip) continue;
            // Angles are collected per sample, so two clips in a blend each build a complete
            // rotation of their own instead of mixing single axes.
            partial_.clear();
            const std::vector<Transform*>& targets = bindings.targets(root, *sample.clip);
            for (std::size_t ci = 0; ci < sample.clip->curves.size(); ++ci) {
                const CurveBinding& curve = sample.clip->curves[ci];
                Transform* t = targets[ci];
                if (!t) continue;
                const float v = curve.curve.evaluate(sample.localTime);
                if (isEuler(curve.property)) {
                    auto it = std::find_if(partial_.begin(), partial_.end(),
                                           [t](const PartialEuler& p) { return p.target == t; });
                    if (it == partial_.end()) {
                        // Axes without a curve keep their current angle: a clip that animates only
                        // EulerY leaves X and Z as they were.
                        partial_.push_back({t, baseEuler(*t)});
                        it = partial_.end() - 1;
                    }
                    // Relies on EulerX, EulerY and EulerZ being consecutive in the enum; EulerY
                    // gives index 1.
                    it->euler[static_cast<int>(curve.property) -
                              static_cast<int>(AnimatedProperty::EulerX)] = v;
                    continue;
                }
                int id = -1;
                if (curve.property == AnimatedProperty::Float) {
                    id = bindings.floatId(curve.propertyName);
                    if (id < 0) continue;
                }
                contributions_.push_back(
                    {channelFor(t, curve.property, id), sample.weight, v, {}, {}});
            }
            for (const PartialEuler& p : partial_) {
                // The whole rotation travels in the EulerX channel, whichever axes were animated.
                contributions_.push_back({channelFor(p.target, AnimatedProperty::EulerX, -1),
                                          sample.weight, 0, Quaternion::euler(p.euler), p.euler});
            }
        }

        // The layer's full weight per channel must be known before any share can be computed,
        // hence two loops.
        for (const Contribution& c : contributions_) {
            Channel& ch = channels_[c.channel];
            ch.layerSum += c.weight;
            ch.touched = true;
        }
        for (const Contribution& c : contributions_) {
            Channel& ch = channels_[c.channel];
            // Weights that sum to more than 1 are scaled down, smaller sums are kept. Two samples
            // of 0.75 get half of the remaining share each; a single 0.25 takes a quarter of it.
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
                ch.euler = c.euler;
            } else {
                ch.value += f * c.value;
            }
        }
        // Done after the whole layer so that its samples divide the same remaining share. A sum of
        // 0.25 leaves three quarters of it for lower layers, and a sum of 1 or more leaves
        // nothing.
        for (Channel& ch : channels_) {
            if (!ch.touched) continue;
            ch.remaining *= 1 - std::min(1.0f, ch.layerSum);
            ch.layerSum = 0;
            ch.touched = false;
        }
        begin = end;
    }

    for (const Channel& ch : channels_) {
        if (ch.total <= 0) continue;
        Transform& t = *ch.target;
        // Dividing by the total gives a weighted average instead of a fade towards zero. A lone
        // value of 8 at weight 0.25 sums to 2 and comes out as 8 again.
        const float v = ch.value / ch.total;
        switch (ch.property) {
            case AnimatedProperty::PositionX:
            case AnimatedProperty::PositionY:
            case AnimatedProperty::PositionZ: {
                // Each axis is its own channel, so the vector is read back first to keep the other
                // two.
                Vector3 p = t.localPosition();
                p[static_cast<int>(ch.property) - static_cast<int>(AnimatedProperty::PositionX)] =
                    v;
                t.setLocalPosition(p);
                break;
            }
            case AnimatedProperty::ScaleX:
            case AnimatedProperty::ScaleY:
            case AnimatedProperty::ScaleZ: {
                Vector3 s = t.localScale();
                s[static_cast<int>(ch.property) - static_cast<int>(AnimatedProperty::ScaleX)] = v;
                t.setLocalScale(s);
                break;
            }
            case AnimatedProperty::EulerX: {
                // Normalising takes the place of the division by total, since scaling a quaternion
                // does not change the turn it stands for.
                const Quaternion q = ch.rotation.normalized();
                t.setLocalRotation(q);
                // With one contributor its exact angles are remembered for the next baseEuler; a
                // blend has no such triple, so the angles are decoded from the result.
                remember(t, ch.contributors == 1 ? ch.euler : q.eulerAngles(), q);
                break;
            }
            case AnimatedProperty::Float:
                AnimatedFloats::set(ch.floatId, t.gameObject(), v);
                break;
            case AnimatedProperty::EulerY:
            case AnimatedProperty::EulerZ:
                break;  // folded into the EulerX rotation channel
        }
    }
}

}  // namespace animation_internal
