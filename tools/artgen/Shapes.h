#pragma once

// Shapes as signed distances in pixels (negative inside), so edges, borders and feathering
// all come from one number per pixel.

#include "Recipe.h"

namespace artgen {

struct Box {
    float x0, y0, x1, y1;
};

// A box outside which the distance is positive (the shape does not reach there).
Box bounds(const Shape& shape);

// A shape made ready for sampling every pixel: groups skip parts whose boxes show they cannot
// change the answer, so a splat with many drops costs little more than its outline.
class ShapeField {
public:
    explicit ShapeField(const Shape& shape);
    float distance(Vec2 p) const;
    Box bounds() const { return box_; }

private:
    const Shape* shape_;
    Box box_;
    std::vector<ShapeField> parts_;  // groups only
};

// Shapes built from a few numbers into the basic ones.
Shape makeStar(Vec2 center, float radius, float inner, int points, float rotationDeg);
Shape makeGear(Vec2 center, float radius, float root, int teeth, float hole, float rotationDeg);
Shape makeSplat(Vec2 center, float radius, float roughness, int drops, std::uint32_t seed);

}  // namespace artgen
