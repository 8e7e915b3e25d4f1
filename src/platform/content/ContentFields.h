#pragma once
// A component's (or any described struct's) fields to and from JSON text, outside a content
// file: for tools, debug dumps and tests. References and assets are written as null; reading
// accepts assets by name but no references (those need the ids of a content file).
#include "platform/content/ContentError.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// describe lists the fields, e.g. [&](FieldVisitor& v) { value.describe(v); }.
std::string writeFields(const std::function<void(FieldVisitor&)>& describe);
std::vector<ContentError> readFields(std::string_view json,
                                     const std::function<void(FieldVisitor&)>& describe);

std::string writeFields(Component& component);
std::vector<ContentError> readFields(Component& component, std::string_view json);
