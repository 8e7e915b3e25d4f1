#pragma once
// An RGBA8 picture in memory, rows from the top, as image files and screenshots hold them.
#include "platform/math/Color.h"

#include <cstdint>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first

    Image() = default;
    Image(int w, int h, Color fill = Color::clear());

    bool empty() const { return width <= 0 || height <= 0; }
    // (x, y) from the top-left corner; out-of-range reads give a clear colour.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    void flipVertically();

    // PNG through stb_image / stb_image_write. Loading gives an empty image (and a log line)
    // on failure; saving creates missing parent folders.
    static Image loadPng(const std::string& path);
    bool savePng(const std::string& path) const;
};
