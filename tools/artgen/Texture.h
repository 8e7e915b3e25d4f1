#pragma once

#include <cstdint>
#include <vector>

#include "Recipe.h"

namespace artgen {

// Straight (not premultiplied) RGBA, 0..1, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<Color> pixels;

    // Unchecked row-major lookup: at width 4, (1, 2) is index 9. The cast keeps the product out of
    // int.
    Color& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    const Color& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

Image renderTexture(const TextureRecipe& recipe);
// Area-averaged down-scaling (in premultiplied alpha, so transparent pixels lend no colour).
Image downscale(const Image& image, int width, int height);
std::vector<std::uint8_t> toRgba8(const Image& image);
std::vector<std::uint8_t> encodePng(const Image& image);

}  // namespace artgen
