/*
 * Supplies what content tests load from: two registered component types, an asset loader that
 * answers from an in-memory map, and a folder of real files on disk. Both fixtures set up in the
 * constructor and undo it in the destructor, so each must outlive the reads that depend on it.
 */
#include "ContentTestSupport.h"

#include "platform/core/ComponentType.h"

#include <unistd.h>

#include <fstream>

REGISTER_COMPONENT(Probe)
REGISTER_COMPONENT(Marker)

FakeTextures::FakeTextures(std::vector<std::string> names) {
    for (auto& n : names)
        textures_[n] = std::make_shared<FakeTexture>(FakeTexture{n});
    // The loader captures this, so the object must stay in place until its destructor unregisters
    // the type.
    AssetLibrary::registerType<FakeTexture>("texture",
                                            [this](const std::string& name) { return get(name); });
}

FakeTextures::~FakeTextures() {
    AssetLibrary::unregisterType(typeid(FakeTexture));
}

std::shared_ptr<FakeTexture> FakeTextures::get(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

TempContent::TempContent(const std::map<std::string, std::string>& files) {
    static int counter = 0;
    const auto root =
        std::filesystem::temp_directory_path() /
        ("tormevik-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    dir_ = root.string();
    for (auto& [path, text] : files) {
        const auto file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
}

TempContent::~TempContent() {
    // With an error_code a failed removal is reported in ec instead of being thrown out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::vector<std::string> errorLines(const std::vector<ContentError>& errors) {
    std::vector<std::string> out;
    for (auto& e : errors)
        out.push_back(e.text());
    return out;
}
