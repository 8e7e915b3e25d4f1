/*
 * Loads a content folder and turns the result into an exit code: errors go to stderr with a total
 * and give 1, otherwise a summary goes to stdout and gives 0.
 */
#include "platform/content/ContentLibrary.h"

#include <cstdio>

int runCheckContent(const std::string& contentDir) {
    ContentLibrary library(contentDir);
    const auto& errors = library.load();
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
