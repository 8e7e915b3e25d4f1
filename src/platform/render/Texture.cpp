/*
 * Keeps a picture's pixels on the CPU beside its sampling settings and a version number. The three
 * factories answer unusable input with null, while the constructor and setImage take whatever they
 * are given. The setters raise the version, and that same number tells transparentMiddle when its
 * remembered answer is stale.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"

Texture::Texture(Image image, TextureFilter filter, TextureWrap wrap)
    : image_(std::move(image)), filter_(filter), wrap_(wrap) {}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             TextureFilter filter, TextureWrap wrap) {
    // The sign tests come first because a negative size would turn huge in the cast. The cast
    // makes the product run in size_t, so a large picture cannot overflow int; 2x2 needs exactly
    // 16 bytes.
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
    // Built on the first call and shared by every caller, so an edit to it would show wherever
    // white is sampled.
    static const std::shared_ptr<Texture> tex = [] {
        auto t = std::make_shared<Texture>(Image(1, 1, Color::white()), TextureFilter::Point);
        t->name = "white";
        return t;
    }();
    return tex;
}

void Texture::setImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

void Texture::setFilter(TextureFilter f) {
    // Setting the same value keeps the version, which spares a needless upload.
    if (f == filter_) return;
    filter_ = f;
    ++version_;
}

void Texture::setWrap(TextureWrap w) {
    if (w == wrap_) return;
    wrap_ = w;
    ++version_;
}

Rect Texture::transparentMiddle() const {
    // version_ starts at 1 and middleVersion_ at 0, so the first call does the work. The version
    // is noted before the early returns, so an empty answer is remembered too.
    if (middleVersion_ == version_) return middle_;
    middleVersion_ = version_;
    middle_ = {};
    const int w = image_.width, h = image_.height;
    if (w < 8 || h < 8) return middle_;
    auto clear = [&](int x, int y) {
        return image_.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] == 0;
    };
    auto columnClear = [&](int x, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            if (!clear(x, y)) return false;
        return true;
    };
    auto rowClear = [&](int y, int x0, int x1) {
        for (int x = x0; x <= x1; ++x)
            if (!clear(x, y)) return false;
        return true;
    };
    // Texels x0..x1, y0..y1 (rows from the top), grown from the centre while a side stays clear.
    int x0 = w / 2 - 1, x1 = w / 2, y0 = h / 2 - 1, y1 = h / 2;
    if (!columnClear(x0, y0, y1) || !columnClear(x1, y0, y1)) return middle_;
    // Each pass moves a side out by at most one texel. The row tests use the columns just gained,
    // so corners are checked as well.
    for (bool grew = true; grew;) {
        grew = false;
        if (x0 > 0 && columnClear(x0 - 1, y0, y1)) --x0, grew = true;
        if (x1 < w - 1 && columnClear(x1 + 1, y0, y1)) ++x1, grew = true;
        if (y0 > 0 && rowClear(y0 - 1, x0, x1)) --y0, grew = true;
        if (y1 < h - 1 && rowClear(y1 + 1, x0, x1)) ++y1, grew = true;
    }
    // A bilinear sample reads the texels whose centres lie within one texel of it: keep the
    // sample points half a texel inside the clear texels' centres, so none reads a neighbour.
    const float u0 = (x0 + 1.0f) / w, u1 = static_cast<float>(x1) / w;
    // Rows count down but v counts up, so the bottom row y1 gives v0. In a 64x64 picture with
    // texels 16..47 clear, u and v both run from 17/64 to 47/64, about 0.22 of the area.
    const float v0 = 1.0f - static_cast<float>(y1) / h, v1 = 1.0f - (y0 + 1.0f) / h;
    // Four more quads are only worth it for a good part of the picture.
    if (u1 <= u0 || v1 <= v0 || (u1 - u0) * (v1 - v0) < 1.0f / 16) return middle_;
    middle_ = Rect::minMaxRect(u0, v0, u1, v1);
    return middle_;
}
