/*
 * Answers questions about expansion files from an imitated Device kept in the engine context, but
 * looks for the files on the real disk. A caller takes the folder from expansionFilePath and
 * passes it to the main or patch lookup, which returns a path only when that file exists. A
 * download request is just counted and logged.
 */
#include "platform/sdk/ExpansionFiles.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"

#include <filesystem>

namespace ExpansionFiles {
namespace {
struct Twin {
    Device device;
    int fetches = 0;
};
Twin& twin() {
    return EngineContext::current().get<Twin>();
}

// The store's naming: <kind>.<version code>.<package>.obb
std::optional<std::string> file(const std::string& folder, const char* kind) {
    const Device& d = twin().device;
    const std::string path =
        folder + "/" + kind + "." + std::to_string(d.versionCode) + "." + d.package + ".obb";
    std::error_code ec;
    // With an error code the check answers false instead of throwing, and a directory of that name
    // counts as absent too.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return path;
}
}  // namespace

bool runningOnAndroid() {
    return twin().device.android;
}

std::optional<std::string> expansionFilePath() {
    const Device& d = twin().device;
    if (!d.android || !d.storage) return std::nullopt;
    return *d.storage + "/Android/obb/" + d.package;
}

std::optional<std::string> mainExpansionFilePath(const std::string& expansionPath) {
    return file(expansionPath, "main");
}

std::optional<std::string> patchExpansionFilePath(const std::string& expansionPath) {
    return file(expansionPath, "patch");
}

void fetchExpansionFile() {
    ++twin().fetches;
    Log::info("expansion files: download requested");
}

void imitate(const Device& device) {
    // Replaces the device only; the fetch count carries on until reset.
    twin().device = device;
}

int fetchRequests() {
    return twin().fetches;
}

void reset() {
    twin() = Twin{};
}
}  // namespace ExpansionFiles
