#include "platform/app/InstallLayout.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

GameDataDirs findGameData(const std::string& exePath, const std::string& buildContent,
                          const std::string& buildArt) {
    if (!exePath.empty()) {
        std::error_code ec;
        const fs::path share = fs::path(exePath).parent_path().parent_path() / "share" / "tormevik";
        // An installed copy wins even when the build tree it came from is still on disk: the
        // package must run what it shipped.
        if (fs::is_regular_file(share / "content" / "build.json", ec))
            return {(share / "content").string(), (share / "art").string()};
    }
    return {buildContent, buildArt};
}

std::string currentExecutable() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}
