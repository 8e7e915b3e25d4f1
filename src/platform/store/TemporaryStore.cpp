/*
 * Creates a uniquely named scratch folder and swaps the current settings store, each undone by its
 * destructor.
 */
#include "platform/store/TemporaryStore.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tormevik-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder: " +
                                 std::string(std::strerror(errno)));
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    // Owner rights come back first, since a folder made read-only could not be emptied. The error
    // code keeps the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

ScopedSettingsStore::ScopedSettingsStore()
    : ScopedSettingsStore(std::make_unique<SettingsStore>()) {}

ScopedSettingsStore::ScopedSettingsStore(std::unique_ptr<SettingsStore> store)
    : previous_(Settings::install(std::move(store))) {}

// The scope's store is dropped unsaved. Nested scopes must end in reverse order to restore the
// right one.
ScopedSettingsStore::~ScopedSettingsStore() {
    Settings::install(std::move(previous_));
}
