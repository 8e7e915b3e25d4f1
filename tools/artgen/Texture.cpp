/*
 * Paints a recipe's layers in order onto a float RGBA image that starts transparent, then scales
 * the result or packs it into PNG bytes. For each layer with a shape, drawLayer takes a signed
 * distance per pixel, coverage turns it into an edge weight, PaintSampler supplies the colour and
 * blend merges it into the image. Pixels stay in straight alpha between steps, so gradient mixing,
 * Over blending and downscaling each weight colour by alpha and divide it out again.
 */
#include "Texture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "Noise.h"
#include "Shapes.h"

namespace artgen {

namespace {

// Stops blend in premultiplied space so fading to transparent does not darken the colour.
Color lookup(const std::vector<Stop>& stops, float t, bool bands) {
    if (t <= stops.front().at) return stops.front().color;
    if (t >= stops.back().at) return stops.back().color;
    std::size_t i = 1;
    // The two checks above leave t between the first and last positions, so this stops by the last
    // stop at the latest, with a.at < t <= b.at. Two stops at one position therefore give a hard
    // colour change.
    while (stops[i].at < t)
        ++i;
    const Stop& a = stops[i - 1];
    const Stop& b = stops[i];
    if (bands) return a.color;
    float span = b.at - a.at;
    float k = span > 0 ? (t - a.at) / span : 1.0f;
    float alpha = a.color.a + (b.color.a - a.color.a) * k;
    auto mix = [&](float ca, float cb) {
        // Red at alpha 1 fading to blue at alpha 0 has, at k = 0.5, alpha 0.5 and premultiplied
        // red 0.5, so red comes back as 1 and blue as 0. At zero alpha there is nothing to divide
        // by, so the straight colours are mixed.
        float pm = ca * a.color.a + (cb * b.color.a - ca * a.color.a) * k;
        return alpha > 0 ? pm / alpha : ca + (cb - ca) * k;
    };
    return {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b), alpha};
}

// Keeps a reference to the paint, which must outlive the sampler. A noise field is built once at
// full image size, so calls take image coordinates even when a layer covers only part of it.
class PaintSampler {
public:
    PaintSampler(const Paint& paint, int width, int height) : paint_(paint) {
        if (auto* n = std::get_if<Noise>(&paint.source)) field_ = makeNoiseField(*n, width, height);
    }

    Color operator()(int x, int y) const {
        if (auto* c = std::get_if<Color>(&paint_.source)) return *c;
        if (auto* n = std::get_if<Noise>(&paint_.source)) {
            return lookup(n->stops, field_.at(x, y), n->bands);
        }
        const auto& g = std::get<Gradient>(paint_.source);
        float px = float(x) + 0.5f, py = float(y) + 0.5f, t;
        if (g.type == Gradient::Type::Linear) {
            float dx = g.to.x - g.from.x, dy = g.to.y - g.from.y;
            // Projects the pixel centre onto the line between the end points: 0 at from, 1 at to.
            // With from (0, 0) and to (10, 0), pixel x = 4 gives 4.5 * 10 / 100 = 0.45.
            t = ((px - g.from.x) * dx + (py - g.from.y) * dy) / (dx * dx + dy * dy);
        } else {
            t = std::hypot(px - g.center.x, py - g.center.y) / g.radius;
        }
        return lookup(g.stops, std::clamp(t, 0.0f, 1.0f), g.bands);
    }

private:
    const Paint& paint_;
    NoiseField field_;
};

void blend(Color& dst, const Color& src, float amount, Blend mode) {
    float a = src.a * amount;
    // Besides saving work, this keeps the division by out below away from zero.
    if (a <= 0) return;
    switch (mode) {
        case Blend::Over: {
            float keep = dst.a * (1 - a);
            float out = a + keep;
            dst.r = (src.r * a + dst.r * keep) / out;
            dst.g = (src.g * a + dst.g * keep) / out;
            dst.b = (src.b * a + dst.b * keep) / out;
            dst.a = out;
            break;
        }
        // Alpha is left alone, so transparent pixels stay transparent. With a = 0.5 and a source
        // of 0.2 the channel is scaled by 0.6.
        case Blend::Multiply:
            dst.r *= 1 - a + a * src.r;
            dst.g *= 1 - a + a * src.g;
            dst.b *= 1 - a + a * src.b;
            break;
        case Blend::Erase:
            dst.a *= 1 - a;
            break;
    }
}

// Maps distance to a weight across a ramp centred on the edge: 1 at -feather / 2, 0.5 at 0, 0 at
// +feather / 2. The feather must be above zero; drawLayer passes at least 1, which also smooths
// hard edges.
float coverage(float d, float feather) {
    return std::clamp(0.5f - d / feather, 0.0f, 1.0f);
}

void drawLayer(Image& image, const TextureLayer& layer) {
    int x0 = 0, y0 = 0, x1 = image.width, y1 = image.height;
    float feather = std::max(1.0f, layer.soft);
    std::optional<ShapeField> shape;
    if (layer.shape) {
        shape.emplace(*layer.shape);
        Box b = shape->bounds();
        // Half the feather ramp lies outside the shape, so the box grows by that much plus a spare
        // pixel.
        float pad = feather / 2 + 1;
        x0 = std::max(x0, int(std::floor(b.x0 - pad)));
        y0 = std::max(y0, int(std::floor(b.y0 - pad)));
        x1 = std::min(x1, int(std::ceil(b.x1 + pad)));
        y1 = std::min(y1, int(std::ceil(b.y1 + pad)));
    }
    std::optional<PaintSampler> fill;
    if (!layer.fill.empty()) fill.emplace(layer.fill, image.width, image.height);
    if (!shape) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                blend(image.at(x, y), (*fill)(x, y), layer.opacity, layer.blend);
        }
        return;
    }
    // Distances change by at most one per pixel, so one sample at a block's centre tells
    // whether the whole block is clear of every edge: then it is skipped, or filled without
    // sampling each pixel.
    constexpr int kBlock = 8;
    // Half the diagonal of a block, rounded up (about 5.66 pixels), so it bounds the distance from
    // the centre to any sample in the block, including blocks cut short at the right or bottom.
    const float reach = float(kBlock) * 0.7072f;
    // Past outside, coverage is zero; below inside, the fill is at full coverage and the border
    // has faded out. With feather 1 and border 4 these are 0.5 and -4.5.
    const float outside = feather / 2, inside = -(layer.border + feather / 2);
    for (int by = y0; by < y1; by += kBlock) {
        for (int bx = x0; bx < x1; bx += kBlock) {
            int ex = std::min(bx + kBlock, x1), ey = std::min(by + kBlock, y1);
            float dc = shape->distance({float(bx + ex) / 2, float(by + ey) / 2});
            if (dc - reach >= outside) continue;
            bool solid = dc + reach <= inside;
            for (int y = by; y < ey; ++y) {
                for (int x = bx; x < ex; ++x) {
                    Color& dst = image.at(x, y);
                    if (solid) {
                        if (fill) blend(dst, (*fill)(x, y), layer.opacity, layer.blend);
                        continue;
                    }
                    float d = shape->distance({float(x) + 0.5f, float(y) + 0.5f});
                    if (fill) {
                        blend(dst, (*fill)(x, y), coverage(d, feather) * layer.opacity,
                              layer.blend);
                    }
                    if (layer.border > 0) {
                        // Distance to the strip from the edge to border pixels inside it. For
                        // border 4, d = -2 gives -2 (in the strip) and d = -6 gives 2 (beyond it).
                        float band = std::max(d, -d - layer.border);
                        blend(dst, layer.borderColor, coverage(band, feather) * layer.opacity,
                              layer.blend);
                    }
                }
            }
        }
    }
}

}  // namespace

Image renderTexture(const TextureRecipe& recipe) {
    Image image;
    image.width = recipe.width;
    image.height = recipe.height;
    image.pixels.assign(std::size_t(recipe.width) * recipe.height, Color{0, 0, 0, 0});
    for (const TextureLayer& layer : recipe.layers)
        drawLayer(image, layer);
    return image;
}

std::vector<std::uint8_t> toRgba8(const Image& image) {
    std::vector<std::uint8_t> out;
    out.reserve(image.pixels.size() * 4);
    // Clamping comes first because the cast would wrap: 1.2 would become 306 and then 50.
    auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (const Color& c : image.pixels) {
        out.push_back(byte(c.r));
        out.push_back(byte(c.g));
        out.push_back(byte(c.b));
        out.push_back(byte(c.a));
    }
    return out;
}

std::vector<std::uint8_t> encodePng(const Image& image) {
    std::vector<std::uint8_t> rgba = toRgba8(image);
    std::vector<std::uint8_t> png;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(context)->insert(
            static_cast<std::vector<std::uint8_t>*>(context)->end(), bytes, bytes + size);
    };
    // The encoder hands its output to append, which collects it in png through the context
    // pointer. A zero result means failure.
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, rgba.data(),
                                image.width * 4)) {
        throw std::runtime_error("PNG encoding failed");
    }
    return png;
}

}  // namespace artgen

namespace artgen {

Image downscale(const Image& image, int width, int height) {
    Image out;
    out.width = width;
    out.height = height;
    out.pixels.assign(std::size_t(width) * height, Color{0, 0, 0, 0});
    const double sx = double(image.width) / width, sy = double(image.height) / height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each source pixel counts by the part of it the destination pixel covers.
            const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            // The footprint is visited by whole source pixels, with partial ones weighted by
            // overlap: going from 3 to 2 wide, the first output pixel takes weights 1 and 0.5. The
            // size checks guard against rounding past the last row or column.
            for (int py = int(y0); py < int(std::ceil(y1)) && py < image.height; ++py) {
                const double wy = std::min(y1, py + 1.0) - std::max(y0, double(py));
                for (int px = int(x0); px < int(std::ceil(x1)) && px < image.width; ++px) {
                    const double w = wy * (std::min(x1, px + 1.0) - std::max(x0, double(px)));
                    const Color& c = image.at(px, py);
                    r += w * c.r * c.a;
                    g += w * c.g * c.a;
                    b += w * c.b * c.a;
                    a += w * c.a;
                    area += w;
                }
            }
            Color& o = out.at(x, y);
            // Colour is divided by summed alpha, but alpha by area: an opaque red and a clear
            // pixel average to full red at alpha 0.5. Fully clear footprints keep the initial
            // transparent black.
            if (a > 0) o = Color{float(r / a), float(g / a), float(b / a), float(a / area)};
        }
    }
    return out;
}

}  // namespace artgen
