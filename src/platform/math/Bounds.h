#pragma once
// Axis-aligned box given by its center and half-size (extents).
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    Bounds(Vector3 inCenter, Vector3 size) : center(inCenter), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void setMinMax(Vector3 min, Vector3 max);

    // Points on the faces are inside.
    bool contains(Vector3 p) const;
    void encapsulate(Vector3 p);
    void encapsulate(const Bounds& b);
    // Grows the size by amount on every axis (each face moves out by amount / 2).
    void expand(float amount);
    void expand(Vector3 amount);
    // Boxes that touch on a face intersect.
    bool intersects(const Bounds& b) const;

    // The point itself when inside, else the nearest point on the surface.
    Vector3 closestPoint(Vector3 p) const;
    float sqrDistance(Vector3 p) const;
    // Distance along the ray to where it enters the box; 0 when the origin is inside.
    bool intersectRay(const Ray& ray, float* distance = nullptr) const;
};
