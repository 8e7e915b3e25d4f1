#pragma once
// A picture the GPU samples: RGBA8 pixels with filtering and wrapping. Texture coordinates put
// (0, 0) at the bottom-left of the picture and (1, 1) at its top-right.
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/GpuResource.h"
#include "platform/render/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    std::string name;

    Texture() = default;
    Texture(Image image, TextureFilter filter = TextureFilter::Bilinear,
            TextureWrap wrap = TextureWrap::Repeat);

    // rgba holds width * height * 4 bytes, top row first. Null when the sizes do not match.
    static std::shared_ptr<Texture> fromPixels(int width, int height,
                                               std::vector<std::uint8_t> rgba,
                                               TextureFilter filter = TextureFilter::Bilinear,
                                               TextureWrap wrap = TextureWrap::Repeat);
    static std::shared_ptr<Texture> fromImage(Image image,
                                              TextureFilter filter = TextureFilter::Bilinear,
                                              TextureWrap wrap = TextureWrap::Repeat);
    // A PNG (or any format stb_image reads). Null, and one log line, when it cannot be read.
    static std::shared_ptr<Texture> load(const std::string& path,
                                         TextureFilter filter = TextureFilter::Trilinear,
                                         TextureWrap wrap = TextureWrap::Repeat);
    // 1x1 white: what an untextured material samples.
    static const std::shared_ptr<Texture>& white();

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Image& image() const { return image_; }
    // (x, y) from the bottom-left, as texture coordinates run.
    Color getPixel(int x, int y) const { return image_.pixel(x, image_.height - 1 - y); }
    void setImage(Image image);
    // In-place edits (a font's glyph page): change the pixels (not the size), then call
    // markChanged() so back ends upload them again.
    Image& editImage() { return image_; }
    void markChanged() { ++version_; }

    TextureFilter filter() const { return filter_; }
    void setFilter(TextureFilter f);
    TextureWrap wrap() const { return wrap_; }
    void setWrap(TextureWrap w);

    // A middle of the picture, in texture coordinates, that samples fully transparent with
    // point or bilinear filtering (a vignette's clear centre): a quad showing it at its size
    // or larger can leave that part out. Empty when there is none worth leaving out. Worked out
    // once per version.
    Rect transparentMiddle() const;

    // Changes whenever the pixels or settings change, so a back end knows to upload again.
    std::uint64_t version() const { return version_; }
    render::GpuSlot& gpu() const { return gpu_; }

private:
    Image image_;
    TextureFilter filter_ = TextureFilter::Bilinear;
    TextureWrap wrap_ = TextureWrap::Repeat;
    std::uint64_t version_ = 1;
    mutable render::GpuSlot gpu_;
    mutable std::uint64_t middleVersion_ = 0;
    mutable Rect middle_;
};
