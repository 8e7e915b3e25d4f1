/*
 * Makes textures in main memory from raw bytes, an image or a file, and keeps count of the changes
 * made to them. The GPU is not touched here: a setter that alters the picture or its sampling only
 * raises version_.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"

Texture::Texture(Image image, TextureFilter filter, TextureWrap wrap)
    : image_(std::move(image)), filter_(filter), wrap_(wrap) {}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             TextureFilter filter, TextureWrap wrap) {
    // The cast widens the product to size_t before multiplying, so a large picture does not
    // overflow int. A 2x3 picture needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::error("texture: {} bytes do not make {}x{} RGBA pixels", rgba.size(), width, height);
        return nullptr;
    }
    Image img;
    img.width = width;
    img.height = height;
    img.rgba = std::move(rgba);
    return std::make_shared<Texture>(std::move(img), filter, wrap);
}

std::shared_ptr<Texture> Texture::fromImage(Image image, TextureFilter filter, TextureWrap wrap) {
    if (image.empty()) return nullptr;
    return std::make_shared<Texture>(std::move(image), filter, wrap);
}

std::shared_ptr<Texture> Texture::load(const std::string& path, TextureFilter filter,
                                       TextureWrap wrap) {
    Image img = Image::loadPng(path);
    if (img.empty()) return nullptr;
    auto t = std::make_shared<Texture>(std::move(img), filter, wrap);
    t->name = path;
    return t;
}

const std::shared_ptr<Texture>& Texture::white() {
    // Made on the first call and then shared, so a change made through one holder shows for the
    // others.
    static const std::shared_ptr<Texture> tex = [] {
        auto t = std::make_shared<Texture>(Image(1, 1, Color::white()), TextureFilter::Point);
        t->name = "white";
        return t;
    }();
    return tex;
}

// Pixels are not compared, so setting an identical image still raises the version.
void Texture::setImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

void Texture::setFilter(TextureFilter f) {
    // Setting the same filter again must not raise the version, or it would look like a change to
    // upload.
    if (f == filter_) return;
    filter_ = f;
    ++version_;
}

void Texture::setWrap(TextureWrap w) {
    if (w == wrap_) return;
    wrap_ = w;
    ++version_;
}
