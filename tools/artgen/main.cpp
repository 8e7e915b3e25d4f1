// artgen: turns art recipes into PNG textures and WAV sounds at build time.
//
//   artgen --out DIR [--stamp FILE] RECIPE.json...
//
// Textures go to DIR/textures/NAME.png, sounds to DIR/sounds/NAME.wav. The stamp file is
// touched once everything is written, so the build knows the recipes are done.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Recipe.h"
#include "Sound.h"
#include "Texture.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // Write beside and rename, so an interrupted build never leaves half a file.
    fs::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) throw std::runtime_error(path.string() + ": cannot write");
    }
    fs::rename(partial, path);
}

int usage() {
    std::fprintf(stderr, "usage: artgen --out DIR [--stamp FILE] RECIPE.json...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir, stamp;
    std::vector<std::string> recipes;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--out" || arg == "--stamp") && i + 1 < argc) {
            (arg == "--out" ? outDir : stamp) = argv[++i];
        } else if (arg.starts_with("--")) {
            return usage();
        } else {
            recipes.push_back(arg);
        }
    }
    if (outDir.empty() || recipes.empty()) return usage();
    try {
        fs::create_directories(outDir / "textures");
        fs::create_directories(outDir / "sounds");
        for (const std::string& path : recipes) {
            artgen::RecipeFile file = artgen::loadRecipe(path);
            for (const auto& t : file.textures) {
                const artgen::Image image = artgen::renderTexture(t);
                writeFile(outDir / "textures" / (t.name + ".png"), artgen::encodePng(image));
                for (int size : t.alsoSizes) {
                    writeFile(outDir / "textures" / (t.name + "_" + std::to_string(size) + ".png"),
                              artgen::encodePng(artgen::downscale(image, size, size)));
                }
            }
            for (const auto& s : file.sounds) {
                writeFile(outDir / "sounds" / (s.name + ".wav"),
                          artgen::encodeWav(artgen::renderSound(s)));
            }
        }
        if (!stamp.empty()) {
            if (stamp.has_parent_path()) fs::create_directories(stamp.parent_path());
            writeFile(stamp, {});
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
