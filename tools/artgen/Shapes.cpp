/*
 * Measures signed distances and bounding boxes for shapes, and builds stars, gears and splats out
 * of the basic ones. A ShapeField takes its box once and makes one child field per part of a
 * group. Its distance() then joins the added parts with a minimum and cuts the subtracted ones
 * with a maximum, and the child boxes let it skip parts. Fields point at the Shape they were made
 * from, so that Shape must stay alive and in place while they are in use.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Noise.h"

namespace artgen {

namespace {

constexpr float kPi = 3.14159265358979f;
// Huge but finite, and it can be negated, so it serves as "nothing here" in both distances and
// boxes.
constexpr float kFar = std::numeric_limits<float>::max() / 4;

float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

Vec2 polar(Vec2 c, float r, float deg) {
    float a = deg * kPi / 180.0f;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// Folds the point into one corner by symmetry, measures to a box shrunk by the radius, then takes
// the radius off again to round the corners. For a 10 by 6 rectangle at the origin with radius 0,
// point (12, 3) gives qx = 2 and qy = -3, so the distance is 2.
float rectDistance(const RectShape& s, Vec2 p) {
    float hx = s.size.x / 2, hy = s.size.y / 2;
    // A radius beyond half the shorter side is cut to that half, which gives a pill instead of a
    // broken outline.
    float r = std::min({s.radius, hx, hy});
    float qx = std::fabs(p.x - (s.pos.x + hx)) - hx + r;
    float qy = std::fabs(p.y - (s.pos.y + hy)) - hy + r;
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float segmentDistance(const SegmentShape& s, Vec2 p) {
    float bx = s.to.x - s.from.x, by = s.to.y - s.from.y;
    float px = p.x - s.from.x, py = p.y - s.from.y;
    float len2 = bx * bx + by * by;
    // With both ends in one place there is no direction to divide by, so the segment becomes a
    // dot, even with flat ends.
    if (len2 <= 0) return length(px, py) - s.width / 2;
    if (s.round) {
        // h is the nearest point along the axis, 0 at from and 1 at to; clamping it is what makes
        // the ends round.
        float h = std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f);
        return length(px - bx * h, py - by * h) - s.width / 2;
    }
    float len = std::sqrt(len2);
    // Flat ends: the point is measured in the segment's own frame, past the ends and past the
    // sides. From (0, 0) to (10, 0) with width 4, point (12, 1) gives along = 2 and across = -1,
    // so the distance is 2.
    float along = std::fabs((px * bx + py * by) / len - len / 2) - len / 2;
    float across = std::fabs((px * by - py * bx) / len) - s.width / 2;
    return length(std::max(along, 0.0f), std::max(across, 0.0f)) +
           std::min(std::max(along, across), 0.0f);
}

// Keeps the smallest squared distance to an edge and takes one root at the end, while the sign
// flips at each edge crossed by a level ray. It needs at least one point, and neighbouring points
// must differ because the edge's squared length is a divisor.
float polygonDistance(const PolygonShape& s, Vec2 p) {
    const auto& v = s.points;
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float sign = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = p.x - v[i].x, wy = p.y - v[i].y;
        float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // One comparison includes equality and the other does not, so a vertex level with the
        // point is not counted twice. Winding direction does not matter, and areas overlapped
        // twice count as outside.
        bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = ex * wy> ey * wx;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float arcDistance(const ArcShape& s, Vec2 p) {
    float dx = p.x - s.center.x, dy = p.y - s.center.y;
    float span = s.to - s.from;
    // An arc may run through 0 degrees: from 350 to 10 gives a span of 20, and a point at angle 0
    // gets rel = 10, which is on the arc.
    if (span < 0) span += 360;
    float angle = std::atan2(dy, dx) * 180.0f / kPi;
    // fmod keeps the sign of its first argument, so 720 is added to keep that argument from going
    // negative for starts up to 540.
    float rel = std::fmod(angle - s.from + 720.0f, 360.0f);
    if (span >= 360 || rel <= span) return std::fabs(length(dx, dy) - s.radius) - s.width / 2;
    // Off the sweep the nearest part is one of the two ends, so arcs have round caps.
    Vec2 a = polar(s.center, s.radius, s.from), b = polar(s.center, s.radius, s.to);
    return std::min(length(p.x - a.x, p.y - a.y), length(p.x - b.x, p.y - b.y)) - s.width / 2;
}

float boxDistance(const Box& b, Vec2 p) {
    float dx = std::max({b.x0 - p.x, 0.0f, p.x - b.x1});
    float dy = std::max({b.y0 - p.y, 0.0f, p.y - b.y1});
    return length(dx, dy);
}

Box boxOf(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

ShapeField::ShapeField(const Shape& shape) : shape_(&shape), box_(artgen::bounds(shape)) {
    if (auto* g = std::get_if<GroupShape>(&shape.geometry)) {
        for (const Shape& part : g->parts)
            parts_.emplace_back(part);
    }
}

float ShapeField::distance(Vec2 p) const {
    struct Visitor {
        Vec2 p;
        float operator()(const RectShape& s) const { return rectDistance(s, p); }
        float operator()(const CircleShape& s) const {
            return length(p.x - s.center.x, p.y - s.center.y) - s.radius;
        }
        float operator()(const SegmentShape& s) const { return segmentDistance(s, p); }
        float operator()(const PolygonShape& s) const { return polygonDistance(s, p); }
        float operator()(const ArcShape& s) const { return arcDistance(s, p); }
        // Reached only by a group without parts, which therefore covers nothing.
        float operator()(const GroupShape&) const { return kFar; }
    };
    if (parts_.empty()) return std::visit(Visitor{p}, shape_->geometry);
    // A part's box distance is a lower bound of its distance: parts whose bound already
    // loses are not evaluated.
    float d = kFar;
    for (const ShapeField& part : parts_) {
        if (part.shape_->subtract) continue;
        float bound = boxDistance(part.box_, p);  // 0 anywhere inside the box
        // The bound > 0 test matters inside a box, where the part may be deeper than d. With d =
        // -2 and a part at -5, the bound 0 would otherwise count as a loss and the -5 would be
        // missed.
        if (bound > 0 && bound >= d) continue;
        d = std::min(d, part.distance(p));
    }
    // Cuts run after all the additions, so the order of parts in a group does not change the
    // result.
    for (const ShapeField& part : parts_) {
        if (!part.shape_->subtract) continue;
        float bound = boxDistance(part.box_, p);
        // With d = -3 and a bound of 5 the cut could give at most -5, which cannot raise d.
        if (bound > 0 && bound >= -d) continue;
        d = std::max(d, -part.distance(p));
    }
    return d;
}

Box bounds(const Shape& shape) {
    struct Visitor {
        Box operator()(const RectShape& s) const {
            return {s.pos.x, s.pos.y, s.pos.x + s.size.x, s.pos.y + s.size.y};
        }
        Box operator()(const CircleShape& s) const {
            return {s.center.x - s.radius, s.center.y - s.radius, s.center.x + s.radius,
                    s.center.y + s.radius};
        }
        Box operator()(const SegmentShape& s) const {
            Box b = boxOf(s.from, s.to);
            float h = s.width / 2;
            return {b.x0 - h, b.y0 - h, b.x1 + h, b.y1 + h};
        }
        Box operator()(const PolygonShape& s) const {
            // Starts inside out so the first point sets all four sides.
            Box b{kFar, kFar, -kFar, -kFar};
            for (Vec2 v : s.points) {
                b = {std::min(b.x0, v.x), std::min(b.y0, v.y), std::max(b.x1, v.x),
                     std::max(b.y1, v.y)};
            }
            return b;
        }
        // Covers the full ring whatever the angles, which may be larger than needed but is never
        // too small.
        Box operator()(const ArcShape& s) const {
            float r = s.radius + s.width / 2;
            return {s.center.x - r, s.center.y - r, s.center.x + r, s.center.y + r};
        }
        Box operator()(const GroupShape& g) const {
            Box b{kFar, kFar, -kFar, -kFar};
            for (const Shape& part : g.parts) {
                // A cut only removes area, so it cannot widen the box.
                if (part.subtract) continue;
                Box pb = bounds(part);
                b = {std::min(b.x0, pb.x0), std::min(b.y0, pb.y0), std::max(b.x1, pb.x1),
                     std::max(b.y1, pb.y1)};
            }
            return b;
        }
    };
    return std::visit(Visitor{}, shape.geometry);
}

Shape makeStar(Vec2 center, float radius, float inner, int points, float rotationDeg) {
    PolygonShape poly;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? radius : inner;
        // Tips and notches alternate every 180 / points degrees: five points give ten vertices 36
        // degrees apart, the first tip at rotationDeg.
        poly.points.push_back(polar(center, r, rotationDeg + 180.0f * float(i) / float(points)));
    }
    return {poly};
}

Shape makeGear(Vec2 center, float radius, float root, int teeth, float hole, float rotationDeg) {
    PolygonShape poly;
    float pitch = 360.0f / float(teeth);
    for (int k = 0; k < teeth; ++k) {
        float a = rotationDeg + pitch * float(k);
        // Each tooth is four corners, wide at the root and narrower at the tip. With 8 teeth the
        // pitch is 45 degrees, so the root spans 13.5 degrees either side of the middle and the
        // tip 7.2.
        poly.points.push_back(polar(center, root, a - 0.30f * pitch));
        poly.points.push_back(polar(center, radius, a - 0.16f * pitch));
        poly.points.push_back(polar(center, radius, a + 0.16f * pitch));
        poly.points.push_back(polar(center, root, a + 0.30f * pitch));
    }
    GroupShape g;
    g.parts.push_back({poly});
    if (hole > 0) g.parts.push_back({CircleShape{center, hole}, true});
    return {g};
}

Shape makeSplat(Vec2 center, float radius, float roughness, int drops, std::uint32_t seed) {
    Rng rng(seed);
    // A wobbly outline from a few random harmonics, plus thin spikes thrown outwards.
    float amp[6], phase[6];
    // Harmonics run from 2 to 7, the higher ones weaker. Harmonic 1 is left out, as it would
    // mostly shift the blob sideways. All random values come from one sequence, so adding or
    // moving a draw changes each later one.
    for (int k = 0; k < 6; ++k) {
        amp[k] = rng.range(0.3f, 1.0f) / float(k + 2);
        phase[k] = rng.range(0, 2 * kPi);
    }
    // The remainder is at most 5, so there are at most 12 spikes, the size of both arrays.
    int spikes = 7 + int(rng.next() % 6);
    float spikeAt[12], spikeLen[12];
    for (int i = 0; i < spikes; ++i) {
        spikeAt[i] = rng.range(0, 2 * kPi);
        spikeLen[i] = rng.range(0.25f, 0.75f);
    }
    PolygonShape blob;
    const int n = 160;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * float(i) / float(n);
        float r = 1;
        for (int k = 0; k < 6; ++k)
            r += roughness * amp[k] * std::cos(float(k + 2) * a + phase[k]);
        for (int s = 0; s < spikes; ++s) {
            // Wraps the difference to half a turn either way, so a spike near angle 0 also lifts
            // the vertices just below a full turn.
            float d = std::remainder(a - spikeAt[s], 2 * kPi);
            r += roughness * spikeLen[s] * std::exp(-d * d / 0.004f);
        }
        blob.points.push_back(
            {center.x + radius * r * std::cos(a), center.y + radius * r * std::sin(a)});
    }
    GroupShape g;
    g.parts.push_back({blob});
    for (int i = 0; i < drops; ++i) {
        float a = rng.range(0, 2 * kPi);
        // Drops are placed from 1.15 radii outwards, as separate circles that ShapeField can skip
        // one by one.
        float dist = radius * rng.range(1.15f, 1.9f);
        float size = radius * rng.range(0.025f, 0.09f);
        g.parts.push_back(
            {CircleShape{{center.x + dist * std::cos(a), center.y + dist * std::sin(a)}, size}});
    }
    return {g};
}

}  // namespace artgen
