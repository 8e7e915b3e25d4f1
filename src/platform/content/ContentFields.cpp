/*
 * Runs a describe function against a JSON writer or reader, so one list of fields serves both
 * directions. The Component overloads take that function from the component's type, and both forms
 * of readFields go through readWith, which hands back the errors as a list.
 */
#include "platform/content/ContentFields.h"

#include "platform/content/internal/JsonFields.h"

std::string writeFields(const std::function<void(FieldVisitor&)>& describe) {
    content::JsonWriter writer;
    describe(writer);
    return writer.result().dump();
}

namespace {
std::vector<ContentError> readWith(std::string_view json, const std::string& prefix,
                                   const std::function<void(FieldVisitor&)>& describe) {
    std::vector<ContentError> errors;
    ContentReport report(errors, "");
    auto doc = content::parseJson(std::string(json), report);
    // After a parse failure describe is not run, so the target keeps its values.
    if (!doc) return errors;
    content::JsonReader reader(*doc, report, "", prefix, content::JsonReader::Pass::Values,
                               nullptr);
    // describe runs twice over the same document, first for plain values and then for references,
    // and only when the root is an object.
    if (reader.rootIsObject()) {
        describe(reader);
        reader.finish();
        // Any reference given is reported: there are no ids to resolve it against.
        content::JsonReader refs(*doc, report, "", prefix, content::JsonReader::Pass::References,
                                 nullptr);
        describe(refs);
    }
    return errors;
}
}  // namespace

std::vector<ContentError> readFields(std::string_view json,
                                     const std::function<void(FieldVisitor&)>& describe) {
    return readWith(json, "", describe);
}

std::string writeFields(Component& component) {
    return writeFields([&](FieldVisitor& v) { component.type().describe(component, v); });
}

std::vector<ContentError> readFields(Component& component, std::string_view json) {
    // The type name is the prefix for field names in errors, as in "Type.field".
    return readWith(json, component.type().name,
                    [&](FieldVisitor& v) { component.type().describe(component, v); });
}
