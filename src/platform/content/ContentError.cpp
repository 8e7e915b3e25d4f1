/*
 * Builds error messages and appends them to the list shared by several reports.
 */
#include "platform/content/ContentError.h"

#include <initializer_list>

std::string ContentError::text() const {
    std::string out = file;
    // Empty parts are dropped with their colon: file "a.json" and field "tag" give "a.json:tag:
    // message".
    for (const std::string* part : {&where, &field}) {
        if (part->empty()) continue;
        if (!out.empty()) out += ':';
        out += *part;
    }
    return out.empty() ? message : out + ": " + message;
}

void ContentReport::error(std::string where, std::string field, std::string message) {
    sink_->push_back({file_, std::move(where), std::move(field), std::move(message)});
    ++count_;
}
