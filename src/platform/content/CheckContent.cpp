/*
 * Loads a content folder, adds the errors of the code's own name lookups, prints them on stderr
 * and returns 1, or prints a summary on stdout and returns 0.
 */
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentLookups.h"

#include <cstdio>

int runCheckContent(const std::string& contentDir) {
    ContentLibrary library(contentDir);
    // Copied, because load returns the library's own list and more is appended below.
    std::vector<ContentError> errors = library.load();
    // Then the names the code looks up, in every scene that loaded.
    for (ContentError& e : checkContentLookups(library))
        errors.push_back(std::move(e));
    for (const ContentError& e : errors)
        std::fprintf(stderr, "%s\n", e.text().c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "%zu content error%s in %s\n", errors.size(),
                     errors.size() == 1 ? "" : "s", contentDir.c_str());
        return 1;
    }
    std::printf("%s: %zu scenes in the build list, no errors\n", contentDir.c_str(),
                library.buildList().size());
    return 0;
}
