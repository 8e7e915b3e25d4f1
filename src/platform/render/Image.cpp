/*
 * Fills, reads, flips, loads and saves RGBA8 pictures held as one packed byte array with no
 * padding between rows. Loading converts to four channels, so the pixel methods and saving can
 * share one byte layout.
 */
#include "platform/render/Image.h"

#include "platform/core/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

Image::Image(int w, int h, Color fill) : width(w), height(h) {
    const std::uint32_t c = fill.toRGBA8();
    rgba.resize(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        std::memcpy(&rgba[i], &c, 4);
}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // Four bytes per pixel, row after row: with width 4, pixel (1, 2) starts at byte (2 * 4 + 1) *
    // 4 = 36.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return Color::fromBytes(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::uint32_t v = c.toRGBA8();
    std::memcpy(&rgba[(static_cast<std::size_t>(y) * width + x) * 4], &v, 4);
}

void Image::flipVertically() {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Stops at half the height, or the rows would be swapped back. With height 5, rows 0-4 and 1-3
    // trade places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &rgba[y * row];
        std::uint8_t* b = &rgba[(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

Image Image::loadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::error("image {}: {}", path,
                   stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return {};
    }
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

bool Image::savePng(const std::string& path) const {
    if (empty()) return false;
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // Passing ec keeps a folder failure from throwing a filesystem error; the write below then
    // decides the result.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::error("image {}: could not be written", path);
        return false;
    }
    return true;
}
