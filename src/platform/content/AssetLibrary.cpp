/*
 * Holds the process-wide registries behind asset loading: one maps a C++ type to its kind name and
 * resolver, the other lists content folders with their readers. Resolvers return untyped pointers,
 * which the header's templates wrap and cast back, so the type used as key must be the type the
 * resolver really yields. Nothing here takes a lock.
 */
#include "platform/content/AssetLibrary.h"

#include "platform/core/Log.h"

#include <map>
#include <typeindex>
#include <vector>

namespace {
struct TypeEntry {
    std::string kind;
    std::function<std::shared_ptr<void>(const std::string&)> resolve;
};
std::map<std::type_index, TypeEntry>& types() {
    // A function-local static is built on first use, so registration also works from static
    // initialisers of other source files.
    static std::map<std::type_index, TypeEntry> t;
    return t;
}
struct FolderEntry {
    std::string folder;
    AssetLibrary::FolderReader reader;
};
std::vector<FolderEntry>& folders() {
    static std::vector<FolderEntry> f;
    return f;
}
// Folders the loader reads itself, or that belong to the art tool.
bool reservedFolder(const std::string& f) {
    return f == "scenes" || f == "templates" || f == "ui" || f == "art";
}
}  // namespace

void AssetLibrary::addType(const std::type_info& type, std::string kind,
                           std::function<std::shared_ptr<void>(const std::string&)> resolve) {
    types()[std::type_index(type)] = {std::move(kind), std::move(resolve)};
}

void AssetLibrary::unregisterType(const std::type_info& type) {
    types().erase(std::type_index(type));
}

std::shared_ptr<void> AssetLibrary::resolve(const std::type_info& type, const std::string& name) {
    auto it = types().find(std::type_index(type));
    return it == types().end() ? nullptr : it->second.resolve(name);
}

const std::string* AssetLibrary::kindOf(const std::type_info& type) {
    auto it = types().find(std::type_index(type));
    return it == types().end() ? nullptr : &it->second.kind;
}

void AssetLibrary::addFolder(std::string folder, FolderReader reader) {
    // The folder must be one plain name: "anims" passes, while "a/b", ".." and "x.json" are
    // refused.
    if (folder.empty() || folder.find_first_of("/\\.") != std::string::npos ||
        reservedFolder(folder)) {
        Log::error("content folder '{}' cannot be registered for assets", folder);
        return;
    }
    // Registering a folder again replaces its reader and moves it to the end of the order.
    unregisterFolder(folder);
    folders().push_back({std::move(folder), std::move(reader)});
}

void AssetLibrary::unregisterFolder(const std::string& folder) {
    std::erase_if(folders(), [&](const FolderEntry& e) { return e.folder == folder; });
}

void AssetLibrary::forEachFolder(
    const std::function<void(const std::string&, const FolderReader&)>& fn) {
    const auto list = folders();  // a reader may register more
    for (auto& e : list)
        fn(e.folder, e.reader);
}
