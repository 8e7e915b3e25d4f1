/*
 * Takes an exclusive flock on a file in the folder and keeps the descriptor open for as long as
 * the lock object lives. acquire() locks without waiting, then checks that the path still names
 * the locked inode, and starts over if it does not. The destructor unlinks the file while the lock
 * is still held and closes the descriptor last.
 */
#include "platform/store/FolderLock.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {
bool sameFile(int fd, const std::filesystem::path& file) {
    struct stat a {}, b {};
    return fstat(fd, &a) == 0 && stat(file.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// The holder's process id, as it wrote it; empty when unreadable.
std::string holderOf(int fd) {
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    std::string s(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    // Only digits pass: "4711\n" gives "4711", while "47x" gives nothing.
    return s.find_first_not_of("0123456789") == std::string::npos ? s : "";
}
}  // namespace

FolderLock::Result FolderLock::acquire(const std::filesystem::path& folder) {
    Result r;
    const std::filesystem::path file = folder / kFileName;
    // A holder that ends removes the file after we opened it: then lock the new one.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            r.error = fmt::format("cannot lock the data folder {}: {}", folder.string(),
                                  std::strerror(errno));
            return r;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Kept aside because reading the holder and closing may overwrite errno.
            const int err = errno;
            const std::string holder = holderOf(fd);
            ::close(fd);
            if (err == EWOULDBLOCK) {
                r.inUse = true;
                r.error = fmt::format("the data folder {} is in use by another copy of the game{}",
                                      folder.string(),
                                      holder.empty() ? "" : " (process " + holder + ")");
            } else {
                r.error = fmt::format("cannot lock the data folder {}: {}", folder.string(),
                                      std::strerror(err));
            }
            return r;
        }
        // Without this, a lock on a file its last holder has just unlinked would count, while a
        // third process creates and locks a new file under the same name: two holders at once.
        if (!sameFile(fd, file)) {
            ::close(fd);
            continue;
        }
        // Who holds it, for the message another copy gives; on a full disk it stays empty.
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Emptied first, so a shorter id leaves no digits of a longer one behind.
        if (ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
        }
        r.lock.reset(new FolderLock(file, fd));
        return r;
    }
    r.error = fmt::format("cannot lock the data folder {}: its lock file keeps changing",
                          folder.string());
    return r;
}

FolderLock::~FolderLock() {
    if (intact()) ::unlink(file_.c_str());
    ::close(fd_);
}

bool FolderLock::intact() const {
    return sameFile(fd_, file_);
}
