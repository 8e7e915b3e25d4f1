#pragma once
// JSON side of the field visitor: a reader that fills fields from a JSON object and reports
// what does not fit, and a writer that turns fields back into JSON. Internal to content.
#include "platform/content/ContentError.h"
#include "platform/content/internal/JsonValue.h"
#include "platform/core/Fields.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace content {

// Turns "#id", "#id/Child:Type" or "@Template" into the object a Ref field should hold.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Null with error set when the reference cannot be made.
    virtual Object* resolve(const std::string& text, const RefTarget& target,
                            std::string& error) = 0;
};

// A short form of a JSON value for messages: "abc" in quotes, numbers as written, lists and
// objects by kind.
std::string describeJson(const Json& value);

// Deepest nesting of lists and objects a content file may use; deeper files are refused
// before they are parsed, so nothing that walks them can run out of stack.
inline constexpr int kMaxJsonNesting = 256;

// Parses text (comments allowed); a syntax error is reported as file:line:column. A number
// beyond a double's range parses as a marker that every number reader reports by field.
std::optional<Json> parseJson(const std::string& text, ContentReport& report);
// Reads the file under dir; reports a missing file or bad JSON.
std::optional<Json> readJsonFile(const std::string& dir, const std::string& relative,
                                 ContentReport& report);

class JsonReader final : public FieldVisitor {
public:
    // Values sets every field but references; References then sets only those, once every
    // object of the file exists.
    enum class Pass { Values, References };

    // object: the object path for messages; prefix: the component type ("Holder" gives
    // "Holder.field"); reserved: keys of root that are not fields.
    // object and prefix must outlive the reader (they are only read for messages).
    JsonReader(const Json& root, ContentReport& report, std::string_view object,
               std::string_view prefix, Pass pass, RefResolver* refs,
               std::initializer_list<const char*> reserved = {});

    // Starts over on another root, keeping the pass, the resolver and the memory it has.
    void reset(const Json& root, std::string_view object, std::string_view prefix,
               std::initializer_list<const char*> reserved = {});
    // Reports keys of the root object that no field took (Values pass only).
    void finish();
    // Checks the root is an object; reports it otherwise.
    bool rootIsObject();
    // Values pass: whether any reference field held text, the only thing the References
    // pass acts on (so a component without one needs no second pass).
    bool sawReferenceText() const { return sawReferenceText_; }

protected:
    bool beginField(const char* name) override;
    void endField() override;
    void boolean(bool& v) override;
    void integer(std::int64_t& v, std::int64_t min, std::int64_t max) override;
    void number(double& v, bool singlePrecision) override;
    void rangedNumber(double& v, bool singlePrecision, FieldRange range) override;
    void text(std::string& v) override;
    void floats(float* v, int count) override;
    void rotation(Quaternion& q) override;
    void color(Color& c) override;
    void enumeration(std::int64_t& v, const EnumInfo* info) override;
    bool beginList(std::size_t& count) override;
    bool beginElement(std::size_t index) override;
    void endElement() override;
    bool beginStruct() override;
    void endStruct() override;
    void reference(const RefTarget& target, std::uint32_t& slot,
                   std::uint32_t& generation) override;
    void asset(const std::type_info& type, std::shared_ptr<void>& value) override;
    void unsupported(const std::type_info& type) override;

private:
    struct Frame {
        const Json* value;
        std::vector<std::string_view> used;  // keys a field took; a handful per object
    };
    // A step of the field path: a key, or a list index when name is null.
    struct Segment {
        const char* name;
        std::size_t index;
    };
    const Json& current() const { return *frames_.back().value; }
    bool values() const { return pass_ == Pass::Values; }
    std::string fieldPath() const;
    void fail(const std::string& message);
    // Reports a number beyond a double's range in the current value (or its list); true then.
    bool refuseBeyondRange();
    void unknownKeys(const Frame& frame);

    ContentReport& report_;
    std::string_view object_;
    std::string_view prefix_;
    Pass pass_;
    RefResolver* refs_;
    bool sawReferenceText_ = false;
    std::vector<Frame> frames_;
    std::vector<Segment> path_;
};

class JsonWriter final : public FieldVisitor {
public:
    using Json = nlohmann::json;
    JsonWriter() : root_(Json::object()) { stack_.push_back(&root_); }
    Json& result() { return root_; }

protected:
    bool beginField(const char* name) override;
    void endField() override { stack_.pop_back(); }
    void boolean(bool& v) override { top() = v; }
    void integer(std::int64_t& v, std::int64_t, std::int64_t) override { top() = v; }
    void number(double& v, bool singlePrecision) override;
    void text(std::string& v) override { top() = v; }
    void floats(float* v, int count) override;
    void rotation(Quaternion& q) override;
    void color(Color& c) override;
    void enumeration(std::int64_t& v, const EnumInfo* info) override;
    bool beginList(std::size_t& count) override;
    bool beginElement(std::size_t index) override;
    void endElement() override { stack_.pop_back(); }
    bool beginStruct() override;
    // References and assets are not written: they name things outside the fields.
    void reference(const RefTarget&, std::uint32_t&, std::uint32_t&) override { top() = nullptr; }
    void asset(const std::type_info&, std::shared_ptr<void>&) override { top() = nullptr; }
    void unsupported(const std::type_info&) override { top() = nullptr; }

private:
    Json& top() { return *stack_.back(); }
    Json root_;
    std::vector<Json*> stack_;
};
}  // namespace content
