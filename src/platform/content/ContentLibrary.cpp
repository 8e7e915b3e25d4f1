/*
 * Reads a folder of JSON content into templates, kept in one store scene, and into scenes, built
 * afresh at each load. FileBuilder works in two passes: it makes the objects with their plain
 * values, then resolves references once the objects exist. A template is built when first
 * required, by the load loop or by a file that copies or points at it, and its state exposes
 * cycles. Load must come first, since it fills the build list, template index and ready set the
 * scene functions consult. A file's error count decides whether its result is used.
 */
#include "platform/content/ContentLibrary.h"

#include "platform/content/AssetLibrary.h"
#include "platform/content/internal/JsonFields.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;
using content::describeJson;
using content::Json;
using content::JsonReader;

namespace {
constexpr auto npos = std::string_view::npos;

// The .json files directly inside dir/folder, sorted, as "folder/name.json".
std::vector<std::string> listFiles(const std::string& dir, const std::string& folder) {
    std::vector<std::string> out;
    // With an error code instead of exceptions, a missing folder simply gives an empty list.
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(dir) / folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            out.push_back(folder + "/" + it->path().filename().string());
    }
    // Directory order is unspecified; sorting fixes the order of messages and which of two
    // templates with the same name is met first.
    std::sort(out.begin(), out.end());
    return out;
}

// Drops the folder and the last extension: "ui/Hud.json" gives "Hud", and "ui/a.b.json" gives
// "a.b".
std::string stemOf(const std::string& file) {
    return fs::path(file).stem().string();
}

// Refuses anything that could act as a path: an empty name, either kind of slash, "." and "..".
bool isPlainName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == npos && name != "." && name != "..";
}

// A relative path that cannot leave the content folder.
bool staysInside(const std::string& file) {
    // On POSIX a backslash is an ordinary character to fs::path, so "..\x" would pass the part
    // check below as one harmless part; it is refused here instead.
    if (file.empty() || file.find('\\') != npos) return false;
    const fs::path p(file);
    if (p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole parts, so "a..b/c.json" passes. Nothing is normalized: "a/../b.json" is
    // refused although it would end up inside.
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

// Reports each key outside the known list but does not stop the caller, which goes on to read the
// keys it does know.
void unknownKeys(const Json& object, std::initializer_list<const char*> known,
                 ContentReport& report, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
            report.error(where, key, "unknown field");
    }
}

// Where templates come from while a file is built; building one may build others.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    // structure: the caller copies the template, so it must be complete. Null with error set
    // when it cannot be had.
    virtual SceneObject* require(const std::string& name, bool structure, std::string& error) = 0;
};

// Builds the objects of one file into a scene, then resolves the file's references once every
// object exists (so they may point forwards).
class FileBuilder final : public content::RefResolver {
public:
    // The values reader starts on an empty document and is pointed at each entry by reset before
    // use. It gets no resolver, because references wait for the second pass.
    FileBuilder(TemplateSource& templates, Scene& target, ContentReport& report)
        : templates_(templates),
          target_(target),
          report_(report),
          values_(kNothing, report, "", "", JsonReader::Pass::Values, nullptr) {}

    // list and index name the entry ("objects[2]") for messages given before the object has
    // a name; an empty list names none.
    SceneObject* build(const Json& j, Transform* parent, const std::string& parentPath,
                       std::string_view list, std::size_t index, const std::string& defaultName);
    // Call once, after the last top-level build; the JSON document given to build must still be
    // alive, as the pending entries point into it.
    void resolveReferences();
    Object* resolve(const std::string& text, const RefTarget& target, std::string& error) override;

private:
    // Holds pointers, not copies: entry points into the parsed document and object into paths_, so
    // both must outlast resolveReferences.
    struct Pending {
        Component* component;
        const ComponentType* type;
        const Json* entry;
        const std::string* object;  // in paths_
    };
    // The path is kept so that a duplicate id can be reported together with the object that took
    // it first.
    struct Id {
        SceneObject* object;
        std::string path;
    };
    void addComponent(SceneObject& o, const Json& entry, const std::string& path, std::size_t i,
                      bool instance,
                      std::vector<std::pair<const ComponentType*, std::size_t>>& seen);
    Object* select(SceneObject& o, const std::string& typeName, const RefTarget& target,
                   const std::string& text, std::string& error);

    TemplateSource& templates_;
    Scene& target_;
    ContentReport& report_;
    std::map<std::string, Id, std::less<>> ids_;
    std::vector<Pending> pending_;
    // A deque because emplace_back leaves references to its earlier elements valid; pending
    // components and the build calls still on the stack hold such references.
    std::deque<std::string> paths_;  // object paths the pending components' messages name
    // One reader for every values pass of the file, each done before the next starts (so
    // its memory is reused rather than made again for every object and component).
    static inline const Json kNothing;
    JsonReader values_;
};

// Works down one entry: name, template, object, id, plain settings, components, then children by
// recursion. It returns null only when the entry is not an object or its template cannot be had.
// Other mistakes are reported and building goes on with what is usable, so one run can report
// several; the caller must look at the report's count, not just at the pointer.
SceneObject* FileBuilder::build(const Json& j, Transform* parent, const std::string& parentPath,
                                std::string_view list, std::size_t index,
                                const std::string& defaultName) {
    // Only messages and a nameless object need the entry's name.
    const auto slotName = [&] {
        return list.empty() ? std::string() : fmt::format("{}[{}]", list, index);
    };
    const auto nameField = [&] { return list.empty() ? std::string("name") : slotName() + ".name"; };
    if (!j.is_object()) {
        report_.error(parentPath, slotName(), "expected an object, got " + describeJson(j));
        return nullptr;
    }
    // For a template file the default is the file's stem; scene entries and children pass an empty
    // one and must name themselves or use a template.
    std::string name = defaultName;
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string() && !it->text().empty()) {
            name = it->text();
        } else {
            report_.error(parentPath, nameField(),
                          "expected a non-empty string, got " + describeJson(*it));
        }
    }

    SceneObject* original = nullptr;
    if (auto it = j.find("template"); it != j.end()) {
        const std::string where = parentPath.empty() ? name : parentPath + "/" + name;
        if (!it->is_string()) {
            report_.error(where, "template", "expected a template name, got " + describeJson(*it));
            return nullptr;
        }
        std::string error;
        // Asks for a complete template, since it is copied just below. If that template is still
        // waiting, its file is built right here by another FileBuilder, into the store rather than
        // into target_.
        original = templates_.require(it->text(), true, error);
        if (!original) {
            // An unnamed top-level entry has no path yet, so the message is placed under the
            // template's name.
            report_.error(where.empty() ? it->text() : where, "template", error);
            return nullptr;
        }
        // An instance without a name of its own takes the name of the template's root.
        if (name.empty()) name = original->name();
    }
    if (name.empty()) {
        report_.error(parentPath, nameField(), "every object needs a name");
        // The slot, such as "objects[3]", stands in as the name so that later messages about this
        // object still have a path.
        name = slotName();
    }
    // This reference is used throughout the call, even while child builds append more paths.
    const std::string& path = paths_.emplace_back(parentPath.empty() ? name : parentPath + "/" + name);

    SceneObject& o =
        original ? target_.instantiate(*original, parent) : target_.createObject(name, parent);
    // Needed for an instance, which is made without being given the name; createObject already has
    // it.
    o.setName(name);

    // The first object to use an id keeps it, and a later one is reported but still built. Ids
    // belong to this builder alone: those inside a template's file are not visible here, so a part
    // of an instance is reached as "#id/Child".
    if (auto it = j.find("id"); it != j.end()) {
        if (!it->is_string() || it->text().empty()) {
            report_.error(path, "id", "expected a non-empty string, got " + describeJson(*it));
        } else if (auto [at, added] = ids_.try_emplace(it->text(), Id{&o, path});
                   !added) {
            report_.error(
                path, "id",
                fmt::format("duplicate id '{}' (also on {})", at->first, at->second.path));
        }
    }

    // The plain settings go through the field reader for its checks and messages.
    Transform& t = o.transform();
    // Seeded from the object as it stands, so for an instance the starting values are the
    // template's.
    std::string tag = o.tag();
    bool active = o.activeSelf();
    Vector3 position = t.localPosition(), scale = t.localScale();
    Quaternion rotation = t.localRotation();
    JsonReader& reader = values_;
    // The listed keys are the ones this function handles itself, outside the reader.
    reader.reset(j, path, "", {"id", "name", "template", "layer", "components", "children"});
    reader("tag", tag);
    reader("active", active);
    reader("position", position);
    reader("rotation", rotation);
    reader("scale", scale);
    reader.finish();
    o.setTag(tag);
    t.setLocalPosition(position);
    t.setLocalRotation(rotation);
    t.setLocalScale(scale);
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_string() && Layers::nameToLayer(it->text()) >= 0) {
            // A string is taken as a layer name only, so "5" in quotes is looked up as a name and
            // not as a number.
            o.setLayer(Layers::nameToLayer(it->text()));
        } else if (it->is_number_integer() && it->get<std::int64_t>() >= 0 &&
                   it->get<std::int64_t>() <= 31) {
            // The range is tested on the 64-bit value before narrowing; 4294967296 would otherwise
            // turn into layer 0 in a 32-bit int.
            o.setLayer(static_cast<int>(it->get<std::int64_t>()));
        } else {
            report_.error(
                path, "layer",
                fmt::format("unknown layer {} (a layer name or 0..31)", describeJson(*it)));
        }
    }

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            report_.error(path, "components", "expected a list, got " + describeJson(*it));
        } else {
            // Counts, per component type, how many entries of this object have been handled so
            // far; addComponent uses it to pair entries with an instance's components.
            std::vector<std::pair<const ComponentType*, std::size_t>> seen;
            for (std::size_t i = 0; i < it->size(); ++i)
                addComponent(o, (*it)[i], path, i, original != nullptr, seen);
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            report_.error(path, "children", "expected a list, got " + describeJson(*it));
        } else {
            // Each entry makes a new child, so on an instance these come in addition to the copied
            // children and do not override them. An entry that fails is left out and its siblings
            // are still built.
            for (std::size_t i = 0; i < it->size(); ++i)
                build((*it)[i], &t, path, "children", i, "");
        }
    }
    // Unlike the tag and the transform, the active flag read above is applied only after the
    // components and children are in place.
    o.setActive(active);
    return &o;
}

// Finds or creates the component an entry describes and reads its plain values. A bad entry is
// reported and skipped without affecting the others. On a fresh object each entry adds a
// component, so two entries of one type give two components; on an instance they first override
// the copied ones.
void FileBuilder::addComponent(SceneObject& o, const Json& entry, const std::string& path,
                               std::size_t i, bool instance,
                               std::vector<std::pair<const ComponentType*, std::size_t>>& seen) {
    const auto slotName = [i] { return fmt::format("components[{}]", i); };
    if (!entry.is_object()) {
        report_.error(path, slotName(), "expected an object, got " + describeJson(entry));
        return;
    }
    auto typeIt = entry.find("type");
    if (typeIt == entry.end() || !typeIt->is_string()) {
        report_.error(path, slotName(), "a component needs a \"type\"");
        return;
    }
    const std::string& typeName = typeIt->text();
    const ComponentType* type = ComponentRegistry::find(typeName);
    if (!type) {
        report_.error(path, slotName(), fmt::format("unknown component type '{}'", typeName));
        return;
    }
    if (type == &componentTypeOf<Transform>()) {
        report_.error(path, slotName(), "the transform is set by position, rotation and scale");
        return;
    }
    Component* c = nullptr;
    if (instance) {
        // The nth entry of a type overrides the instance's nth component of that type.
        auto at = std::find_if(seen.begin(), seen.end(),
                               [type](const auto& s) { return s.first == type; });
        // The first entry of a type starts its count at 0, and the next line hands out that number
        // and moves the count on.
        if (at == seen.end()) at = seen.insert(seen.end(), {type, 0});
        std::size_t nth = at->second++;
        for (auto& existing : o.components()) {
            // The type test must come first, so that nth counts down only on components of this
            // type. With two copied components and three entries, nth is 0, 1 and 2: the first two
            // entries pick the copies, while the third finds none and creates a new component.
            if (&existing->type() == type && nth-- == 0) {
                c = existing.get();
                break;
            }
        }
    }
    if (!c) {
        // Tested only when a component has to be made; an entry that overrides an existing one
        // does not get here.
        if (!type->create || !type->describe) {
            report_.error(path, slotName(),
                          fmt::format("{} cannot be made from content", typeName));
            return;
        }
        c = &o.attach(type->create(), *type);
    }
    JsonReader& reader = values_;
    reader.reset(entry, path, typeName, {"type"});
    bool enabled = c->enabled();
    reader("enabled", enabled);
    // The same describe serves both passes: here it fills in values, and resolveReferences runs it
    // again for the references.
    type->describe(*c, reader);
    reader.finish();
    c->setEnabled(enabled);
    // Taking the address of path is sound because build passes an element of paths_, not a
    // temporary. Components without reference text skip the second pass.
    if (reader.sawReferenceText()) pending_.push_back({c, type, &entry, &path});
}

// Runs describe again over the pending components, with this builder as the resolver. Resolving an
// "@" reference may build another template on the way; that one has its own builder and pending
// list, so this loop is not disturbed.
void FileBuilder::resolveReferences() {
    for (auto& p : pending_) {
        JsonReader reader(*p.entry, report_, *p.object, p.type->name, JsonReader::Pass::References,
                          this);
        p.type->describe(*p.component, reader);
    }
}

// Takes the text apart from the end: first the type after the first colon, then the child path
// after the first slash. "#door/Hinge/Pin:Light" gives type "Light", child "Hinge/Pin" and id
// "door". On failure it returns null with error set, and the caller does the reporting.
Object* FileBuilder::resolve(const std::string& text, const RefTarget& target, std::string& error) {
    // A lone "#" or "@" is refused here. "#:Type" gets past but finds nothing, because build never
    // records an empty id.
    if (text.size() < 2 || (text[0] != '#' && text[0] != '@')) {
        error = fmt::format(
            "expected a reference such as \"#id\", \"#id/Child\", \"#id:Type\" or \"@Template\", "
            "got \"{}\"",
            text);
        return nullptr;
    }
    std::string_view rest(text);
    rest.remove_prefix(1);
    std::string typeName;
    if (auto colon = rest.find(':'); colon != npos) {
        typeName = std::string(rest.substr(colon + 1));
        rest = rest.substr(0, colon);
    }
    std::string_view child;
    if (auto slash = rest.find('/'); slash != npos) {
        child = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
    }
    SceneObject* base = nullptr;
    if (text[0] == '#') {
        auto it = ids_.find(rest);
        if (it == ids_.end()) {
            error = fmt::format("no object with id '{}' in this file", rest);
            return nullptr;
        }
        base = it->second.object;
    } else {
        // Pointing needs no finished template, so two templates may refer to each other with "@",
        // and one may refer to itself. On null, require has already set the error.
        base = templates_.require(std::string(rest), false, error);
        if (!base) return nullptr;
    }
    if (!child.empty()) {
        Transform* t = base->transform().find(child);
        if (!t) {
            error = fmt::format("'{}{}' has no child '{}'", text[0], rest, child);
            return nullptr;
        }
        base = &t->gameObject();
    }
    return select(*base, typeName, target, text, error);
}

// Picks what the field receives from the object found. Without a type name, the object itself
// comes first if the field accepts it, then the first component it accepts. With one, the first
// component of exactly that name decides: if the field does not accept it, the search ends with an
// error and later components are not tried.
Object* FileBuilder::select(SceneObject& o, const std::string& typeName, const RefTarget& target,
                            const std::string& text, std::string& error) {
    const std::string wanted = detail::readableTypeName(target.type);
    if (typeName.empty()) {
        if (target.accepts(&o)) return &o;
        for (auto& c : o.components()) {
            if (target.accepts(c.get())) return c.get();
        }
        error = fmt::format("'{}' has no {}", text, wanted);
        return nullptr;
    }
    for (auto& c : o.components()) {
        if (c->type().name != typeName) continue;
        if (target.accepts(c.get())) return c.get();
        error = fmt::format("'{}' is a {}, not a {}", text, typeName, wanted);
        return nullptr;
    }
    error = fmt::format("'{}' has no {} component", text, typeName);
    return nullptr;
}

// One file of a registered asset folder.
class FolderFile final : public ContentFile {
public:
    // Keeps references to the document and the report, so it must not outlive the loop step in
    // readAssetFolders that owns both.
    FolderFile(std::string name, const Json& doc, ContentReport& report)
        : name_(std::move(name)), doc_(doc), report_(report) {}
    const std::string& name() const override { return name_; }
    ContentReport& report() override { return report_; }
    bool read(const std::function<void(FieldVisitor&)>& describe) override {
        // The result depends on errors added by this call alone; earlier ones in the same report
        // do not make it fail.
        const std::size_t before = report_.count();
        JsonReader values(doc_, report_, "", "", JsonReader::Pass::Values, nullptr);
        if (!values.rootIsObject()) return false;
        describe(values);
        values.finish();
        // describe runs a second time on the same data, so it must bear being called twice. There
        // is no resolver, since an asset file has no objects to point at.
        JsonReader refs(doc_, report_, "", "", JsonReader::Pass::References, nullptr);
        describe(refs);
        return report_.count() == before;
    }

private:
    std::string name_;
    const Json& doc_;
    ContentReport& report_;
};
}  // namespace

// ---- the library ------------------------------------------------------------------------

struct ContentLibrary::Impl final : TemplateSource {
    // A template goes from Waiting to Building, Structured and then Built. It can turn Failed from
    // Building, when its file cannot be read, or from Structured, when errors were reported. Built
    // and Failed stay until the next load.
    enum class State { Waiting, Building, Structured, Built, Failed };
    struct Template {
        std::string file;
        State state = State::Waiting;
        Ref<SceneObject> root;
    };
    std::string dir;
    std::vector<ContentError> errors;
    // Parallel to buildFiles: the same position holds a scene's name and its file, and that
    // position is its build index.
    std::vector<std::string> buildNames;
    std::vector<std::string> buildFiles;
    std::unique_ptr<Scene> store = std::make_unique<Scene>("templates", -1, false);
    // Building never adds entries, and map nodes do not move, so a Template reference stays good
    // while one build sets off others. std::less<> allows lookup by string_view without making a
    // string.
    std::map<std::string, Template, std::less<>> templateIndex;
    // Scene files that built clean when last read. Nothing of a scene is kept between loads:
    // each load reads its file and builds the objects straight into the scene being loaded.
    std::set<std::string, std::less<>> ready;

    void loadBuildList();
    void readAssetFolders();
    void indexTemplates();
    void buildTemplate(const std::string& name, Template& t);
    // Reads a scene file and builds its objects into the scene as top-level objects; returns
    // those made (all of them, errors or not, so a caller can take them away again).
    std::vector<SceneObject*> buildSceneFile(const std::string& file, Scene& into,
                                             ContentReport& report);
    // Builds the file into a scratch scene for its errors and notes whether it is ready.
    void checkScene(const std::string& file);
    SceneObject* require(const std::string& name, bool structure, std::string& error) override;
    // The file of a build-list scene that is ready, or null.
    const std::string* readyFile(std::string_view name) const;
};

// Fills the build list from build.json, or leaves it empty, as load cleared it. Each entry is
// checked even after an error, so one run can report several.
void ContentLibrary::Impl::loadBuildList() {
    ContentReport report(errors, "build.json");
    auto doc = content::readJsonFile(dir, "build.json", report);
    if (!doc) return;
    if (!doc->is_object()) {
        report.error("", "", "expected an object with a \"scenes\" list");
        return;
    }
    unknownKeys(*doc, {"scenes"}, report, "");
    auto list = doc->find("scenes");
    if (list == doc->end() || !list->is_array()) {
        report.error("", "scenes", "expected a list of {\"name\": ..., \"file\": ...}");
        return;
    }
    std::vector<std::string> names, files;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string where = fmt::format("scenes[{}]", i);
        if (!e.is_object()) {
            report.error(where, "",
                         "expected {\"name\": ..., \"file\": ...}, got " + describeJson(e));
            continue;
        }
        unknownKeys(e, {"name", "file"}, report, where);
        auto name = e.find("name"), file = e.find("file");
        if (name == e.end() || !name->is_string()) {
            report.error(where, "name", "expected a scene name");
        } else if (!isPlainName(name->get<std::string>())) {
            report.error(where, "name", "a scene name is a name, not a path");
        } else if (std::find(names.begin(), names.end(), name->get<std::string>()) != names.end()) {
            report.error(where, "name",
                         fmt::format("scene '{}' is listed twice", name->get<std::string>()));
        }
        if (file == e.end() || !file->is_string()) {
            report.error(where, "file", "expected a file name");
        } else if (!staysInside(file->get<std::string>())) {
            report.error(where, "file",
                         "the file must be a relative path inside the content folder");
        }
        // With no error so far, both iterators are known to point at strings and may be read.
        // After the first error nothing more is collected, as the lists will be dropped anyway.
        if (report.count() == 0) {
            names.push_back(name->get<std::string>());
            files.push_back(file->get<std::string>());
        }
    }
    // A list with errors is not used at all, so build indices never shift.
    if (report.count() > 0) return;
    buildNames = std::move(names);
    buildFiles = std::move(files);
}

void ContentLibrary::Impl::readAssetFolders() {
    std::set<std::string> handled;
    AssetLibrary::forEachFolder(
        [&](const std::string& folder, const AssetLibrary::FolderReader& reader) {
            handled.insert(folder);
            for (auto& file : listFiles(dir, folder)) {
                ContentReport report(errors, file);
                auto doc = content::readJsonFile(dir, file, report);
                if (!doc) continue;
                FolderFile f(stemOf(file), *doc, report);
                // The reader gets the file even when its contents are wrong for the type; it is
                // read's result that keeps bad data from the handler.
                reader(f);
            }
        });
    // Animation files are at least checked as JSON until their module reads them.
    if (!handled.count("anims")) {
        for (auto& file : listFiles(dir, "anims")) {
            ContentReport report(errors, file);
            // The document is thrown away; only errors found while parsing matter here.
            content::readJsonFile(dir, file, report);
        }
    }
}

void ContentLibrary::Impl::indexTemplates() {
    // Both folders share one set of names. "templates" is listed first, so with templates/Hud.json
    // and ui/Hud.json the first is used and the second is reported.
    for (const char* folder : {"templates", "ui"}) {
        for (auto& file : listFiles(dir, folder)) {
            // Only names are gathered here and no file is opened. The index has to be complete
            // before building starts, because a template may name one that sorts after it.
            auto [it, added] = templateIndex.try_emplace(stemOf(file), Template{file});
            if (!added) {
                ContentReport(errors, file)
                    .error("", "",
                           fmt::format("template '{}' is also defined in {}", it->first,
                                       it->second.file));
            }
        }
    }
}

// Gives the template's root, building it first if nobody has yet. The structure flag says whether
// the caller will copy it or merely point at it.
SceneObject* ContentLibrary::Impl::require(const std::string& name, bool structure,
                                           std::string& error) {
    auto it = templateIndex.find(name);
    if (it == templateIndex.end()) {
        error = fmt::format("unknown template '{}'", name);
        return nullptr;
    }
    Template& t = it->second;
    // When this build returns, the state is Built or Failed. Building and Structured are therefore
    // seen only by a request made from inside that template's own build, further up the call
    // stack, and mean a cycle.
    if (t.state == State::Waiting) buildTemplate(name, t);
    switch (t.state) {
        case State::Built:
            return t.root.get();
        case State::Structured:
            // Its objects exist but its references are still being resolved: enough to point
            // at, not to copy.
            if (!structure) return t.root.get();
            // Say A points at "@B" and B copies A. If A is built first, it is Structured when B
            // asks for a copy, so B fails here; A's reference then gets "template 'B' has errors"
            // and A fails too.
            error = fmt::format("template '{}' is still being built (it refers to this one)", name);
            return nullptr;
        case State::Building:
            // For example, A has a child made from B and B has a child made from A: A is still
            // Building when B asks for it.
            error = fmt::format("template '{}' includes itself", name);
            return nullptr;
        default:
            // The causes were already reported under the failed template's own file; the user of
            // it gets just this one line.
            error = fmt::format("template '{}' has errors", name);
            return nullptr;
    }
}

void ContentLibrary::Impl::buildTemplate(const std::string& name, Template& t) {
    // Set before the file is read, so that a request coming back to this template during the build
    // is recognized as a cycle instead of starting it again.
    t.state = State::Building;
    ContentReport report(errors, t.file);
    auto doc = content::readJsonFile(dir, t.file, report);
    if (!doc) {
        t.state = State::Failed;
        return;
    }
    FileBuilder builder(*this, *store, report);
    SceneObject* root = builder.build(*doc, nullptr, "", "", 0, name);
    t.root = root;
    // Must come before resolveReferences: from here on, "@" references to this template succeed,
    // including its own and those of templates built while it resolves.
    t.state = State::Structured;
    builder.resolveReferences();
    // The report covers this file alone, but using a failed template counts as an error here, so
    // failure spreads to the templates that depend on it.
    if (report.count() == 0 && root) {
        t.state = State::Built;
        return;
    }
    // Nothing half-built stays in the store.
    t.state = State::Failed;
    // The root is cleared before its object is destroyed, and findTemplate then gives null for a
    // failed template.
    t.root = nullptr;
    if (root) {
        store->destroy(*root);
        store->processDestroys();
    }
}

std::vector<SceneObject*> ContentLibrary::Impl::buildSceneFile(const std::string& file,
                                                               Scene& into,
                                                               ContentReport& report) {
    std::vector<SceneObject*> tops;
    auto doc = content::readJsonFile(dir, file, report);
    if (!doc) return tops;
    if (!doc->is_object()) {
        report.error("", "", "expected an object with an \"objects\" list");
        return tops;
    }
    unknownKeys(*doc, {"objects"}, report, "");
    // Declared after doc, which it points into, so the document is still there when references are
    // resolved.
    FileBuilder builder(*this, into, report);
    // A scene without an "objects" list is valid and simply empty.
    if (auto list = doc->find("objects"); list != doc->end()) {
        if (!list->is_array()) {
            report.error("", "objects", "expected a list, got " + describeJson(*list));
        } else {
            tops.reserve(list->size());
            for (std::size_t i = 0; i < list->size(); ++i) {
                if (SceneObject* o = builder.build((*list)[i], nullptr, "", "objects", i, ""))
                    tops.push_back(o);
            }
        }
    }
    // Runs after the last top-level entry, so objects[0] may refer to an id given in objects[5].
    builder.resolveReferences();
    return tops;
}

void ContentLibrary::Impl::checkScene(const std::string& file) {
    ContentReport report(errors, file);
    {
        // The inner scope discards the trial objects before the verdict; nothing but the reported
        // errors is kept.
        Scene scratch(stemOf(file), -1, false);
        buildSceneFile(file, scratch, report);
    }
    if (report.count() == 0) {
        // Readiness is kept by file, not by scene name, so two names that list the same file share
        // it.
        ready.insert(file);
    } else {
        ready.erase(file);
    }
}

const std::string* ContentLibrary::Impl::readyFile(std::string_view name) const {
    for (std::size_t i = 0; i < buildNames.size(); ++i) {
        if (buildNames[i] != name) continue;
        // Points into buildFiles and not into the ready set, so the pointer survives changes to
        // readiness and holds until the next load.
        return ready.count(buildFiles[i]) ? &buildFiles[i] : nullptr;
    }
    return nullptr;
}

// Only stores the folder; nothing is read until load.
ContentLibrary::ContentLibrary(std::string contentDir) : impl_(std::make_unique<Impl>()) {
    impl_->dir = std::move(contentDir);
}

// Defined here because destroying the unique_ptr needs the complete Impl.
ContentLibrary::~ContentLibrary() = default;

// Starts over from nothing, then works in dependency order: build list, asset folders, template
// index, templates, scenes. It returns the library's live list, which the next load clears.
const std::vector<ContentError>& ContentLibrary::load() {
    Impl& d = *impl_;
    d.errors.clear();
    d.buildNames.clear();
    d.buildFiles.clear();
    d.ready.clear();
    d.templateIndex.clear();
    // Replaces the objects of the previous load, so pointers from findTemplate and the reference
    // from templates must not be kept across a load.
    d.store = std::make_unique<Scene>("templates", -1, false);
    std::error_code ec;
    // A missing folder gives this one error, with the build list and the index already empty.
    if (!fs::is_directory(d.dir, ec)) {
        d.errors.push_back({d.dir, "", "", "no such content folder"});
        return d.errors;
    }

    d.loadBuildList();
    d.readAssetFolders();
    d.indexTemplates();
    for (auto& [name, t] : d.templateIndex) {
        // Templates that an earlier one in the loop required are finished by now and are skipped.
        if (t.state == Impl::State::Waiting) d.buildTemplate(name, t);
    }
    // Every scene file is checked, listed or not; only listed ones can be loaded.
    std::set<std::string> files(d.buildFiles.begin(), d.buildFiles.end());
    for (auto& file : listFiles(d.dir, "scenes"))
        files.insert(file);
    for (auto& file : files)
        d.checkScene(file);
    return d.errors;
}

const std::vector<ContentError>& ContentLibrary::errors() const {
    return impl_->errors;
}
const std::string& ContentLibrary::directory() const {
    return impl_->dir;
}
const std::vector<std::string>& ContentLibrary::buildList() const {
    return impl_->buildNames;
}

int ContentLibrary::buildIndexOf(std::string_view name) const {
    auto& names = impl_->buildNames;
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// Empty when the name is not listed. It does not tell whether the file built clean; sceneReady
// does.
std::string ContentLibrary::sceneFile(std::string_view name) const {
    const int i = buildIndexOf(name);
    return i < 0 ? std::string() : impl_->buildFiles[static_cast<std::size_t>(i)];
}

Scene& ContentLibrary::templates() {
    return *impl_->store;
}

// Never builds anything, and gives null both for an unknown name and for a template that failed.
SceneObject* ContentLibrary::findTemplate(std::string_view name) const {
    auto it = impl_->templateIndex.find(name);
    return it == impl_->templateIndex.end() ? nullptr : it->second.root.get();
}

void ContentLibrary::registerScenes(Engine& engine) {
    if (!engine.buildList().empty())
        Log::warn("the engine already has scenes: content build indices are shifted");
    for (const std::string& name : impl_->buildNames) {
        // The callback keeps this pointer, so the library must outlive the engine's use of the
        // scene. It looks the name up when it runs, so a later reloadScene or dropScene takes
        // effect.
        engine.registerScene(name, [this, name](Scene& scene) {
            if (!buildScene(name, scene))
                Log::error("scene '{}' has content errors; it is empty", name);
        });
    }
}

// Checks the scene's file again and updates its readiness without touching objects in any running
// scene. Templates are not read again; the file is checked against those of the last load.
std::vector<ContentError> ContentLibrary::reloadScene(std::string_view name) {
    Impl& d = *impl_;
    const int i = buildIndexOf(name);
    if (i < 0) return {{"", "", "", fmt::format("scene '{}' is not in build.json", name)}};
    const std::string& file = d.buildFiles[static_cast<std::size_t>(i)];
    const std::size_t before = d.errors.size();
    d.checkScene(file);
    std::vector<ContentError> found(d.errors.begin() + static_cast<std::ptrdiff_t>(before),
                                    d.errors.end());
    // Removes the new errors again, so errors() goes on describing the last load. With 3 errors
    // before and 2 found, the list grows to 5, the last two are copied out and it shrinks back to
    // 3.
    d.errors.resize(before);
    return found;
}

// Makes the scene unloadable until reloadScene or load finds its file clean. False means the name
// is not listed; dropping twice still gives true.
bool ContentLibrary::dropScene(std::string_view name) {
    const int i = buildIndexOf(name);
    if (i < 0) return false;
    impl_->ready.erase(impl_->buildFiles[static_cast<std::size_t>(i)]);
    return true;
}

bool ContentLibrary::sceneReady(std::string_view name) const {
    return impl_->readyFile(name) != nullptr;
}

bool ContentLibrary::buildScene(std::string_view name, Scene& into) const {
    // The implementation sits behind a pointer, so this const method can still take the scene off
    // the ready set below.
    Impl& d = *impl_;
    const std::string* file = d.readyFile(name);
    if (!file) return false;
    std::vector<ContentError> found;
    ContentReport report(found, *file);
    // One batch, so the objects wake together in creation order once all of them exist.
    into.beginBatch();
    const std::vector<SceneObject*> tops = d.buildSceneFile(*file, into, report);
    if (report.count() > 0) {
        // The file changed since it was checked and no longer builds clean: none of it stays.
        for (SceneObject* o : tops)
            into.destroy(*o);
    }
    // Comes after the destroy calls, so objects of a broken file are given up before the batch
    // would wake them.
    into.endBatch();
    if (found.empty()) return true;
    for (const ContentError& e : found)
        Log::error("{}", e.text());
    // The scene stays unready until it is checked again. These errors were only logged and do not
    // appear in errors().
    d.ready.erase(*file);
    return false;
}

// Goes through the reasons for refusal one by one so that each gets its own log message. If none
// applies, the engine loads the scene by name, using the callback set up by registerScenes.
bool ContentLibrary::loadScene(Engine& engine, std::string_view name) {
    if (!isPlainName(name)) {
        Log::error("'{}' is not a scene name: scenes load by their name in build.json", name);
        return false;
    }
    if (buildIndexOf(name) < 0) {
        Log::error("scene '{}' is not in build.json", name);
        return false;
    }
    if (!sceneReady(name)) {
        Log::error("scene '{}' has content errors and was not loaded", name);
        return false;
    }
    if (engine.buildIndexOf(name) < 0) {
        Log::error("scene '{}' is not registered with the engine", name);
        return false;
    }
    return engine.loadSceneNow(name);
}

bool ContentLibrary::loadScene(Engine& engine, int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(impl_->buildNames.size())) {
        Log::error("no scene at build index {}", buildIndex);
        return false;
    }
    // Goes by name, so a content index still finds the right scene when the engine's own indices
    // are shifted.
    return loadScene(engine, impl_->buildNames[static_cast<std::size_t>(buildIndex)]);
}
