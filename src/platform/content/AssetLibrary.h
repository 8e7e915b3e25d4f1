#pragma once
// Shared assets named in content. A module makes std::shared_ptr<T> fields loadable by
// registering a resolver for T under a kind name ("texture", "clip", "font"); content then
// writes the asset's name and an unknown name is a content error.
//
//   AssetLibrary::registerType<Texture>("texture", [](const std::string& name) {
//       return textures.find(name);  // null when there is no such texture
//   });
//
// A module with asset files of its own (clips and animators in content/anims/) registers a
// folder: each content/<folder>/*.json is read through the data type's describe and handed over.
#include "platform/content/ContentError.h"
#include "platform/core/Fields.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

// One file of a registered folder, as its reader sees it.
class ContentFile {
public:
    virtual ~ContentFile() = default;
    // The file name without folder and ".json".
    virtual const std::string& name() const = 0;
    // Runs describe over the file's top-level object; what does not fit is reported and
    // makes it return false.
    virtual bool read(const std::function<void(FieldVisitor&)>& describe) = 0;
    virtual ContentReport& report() = 0;
};

class AssetLibrary {
public:
    template <class T>
    using Resolver = std::function<std::shared_ptr<T>(const std::string& name)>;
    using FolderReader = std::function<void(ContentFile&)>;

    // Registering a type again replaces its resolver.
    template <class T>
    static void registerType(std::string kind, Resolver<T> resolve) {
        addType(typeid(T), std::move(kind),
                [r = std::move(resolve)](const std::string& name) -> std::shared_ptr<void> {
                    return r(name);
                });
    }
    static void unregisterType(const std::type_info& type);

    template <class T>
    static std::shared_ptr<T> find(const std::string& name) {
        return std::static_pointer_cast<T>(resolve(typeid(T), name));
    }
    // Null when the type is unknown or has no asset of that name.
    static std::shared_ptr<void> resolve(const std::type_info& type, const std::string& name);
    // The kind name the type was registered under, or null.
    static const std::string* kindOf(const std::type_info& type);

    // Reads every content/<folder>/*.json into a fresh T and calls handler with the file's name,
    // when the file read clean. Folders are read before templates and scenes, in registration
    // order, each time content is loaded.
    template <class T>
    static void registerFolder(
        std::string folder,
        std::function<void(const std::string& name, T& data, ContentReport& report)> handler) {
        addFolder(std::move(folder), [h = std::move(handler)](ContentFile& file) {
            T data{};
            if (file.read([&data](FieldVisitor& v) { data.describe(v); }))
                h(file.name(), data, file.report());
        });
    }
    static void unregisterFolder(const std::string& folder);
    // Calls fn(folder, reader) for each registered folder, in order.
    static void forEachFolder(
        const std::function<void(const std::string&, const FolderReader&)>& fn);

private:
    static void addType(const std::type_info& type, std::string kind,
                        std::function<std::shared_ptr<void>(const std::string&)> resolve);
    static void addFolder(std::string folder, FolderReader reader);
};
