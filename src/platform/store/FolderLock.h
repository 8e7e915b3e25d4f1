#pragma once
// One copy of the game per data folder: an advisory lock on a file in the folder, held while
// the store lives. The kernel drops the lock when its process ends however it ends, so a game
// that was killed never blocks the next one.
#include <filesystem>
#include <memory>
#include <string>

class FolderLock {
public:
    static constexpr const char* kFileName = "settings.lock";

    struct Result {
        std::unique_ptr<FolderLock> lock;
        std::string error;   // one line; empty on success
        bool inUse = false;  // another process holds the lock
    };
    static Result acquire(const std::filesystem::path& folder);

    ~FolderLock();  // removes the lock file, then lets go
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Whether the lock file is still the one we hold (false once the folder was removed).
    bool intact() const;

private:
    FolderLock(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}
    std::filesystem::path file_;
    int fd_;
};
