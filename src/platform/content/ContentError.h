#pragma once
// Content errors: where in which file, and what is wrong. Printed as
// "file:object/path:field: message", the file relative to the content folder.
#include <string>
#include <vector>

struct ContentError {
    std::string file;   // relative to the content folder
    std::string where;  // object path "Root/Child", a list entry, or "line:column" in bad JSON
    std::string field;  // "Type.field.sub[2]" for component fields
    std::string message;

    std::string text() const;
};

// Collects the errors of one file into a shared list.
class ContentReport {
public:
    ContentReport(std::vector<ContentError>& sink, std::string file)
        : sink_(&sink), file_(std::move(file)) {}

    void error(std::string where, std::string field, std::string message);
    const std::string& file() const { return file_; }
    // Errors reported through this report so far.
    std::size_t count() const { return count_; }

private:
    std::vector<ContentError>* sink_;
    std::string file_;
    std::size_t count_ = 0;
};
