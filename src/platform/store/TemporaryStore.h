#pragma once
// The store's twins for tests and tools: a scratch folder that cleans up after itself, and a
// scope that puts another store in place of Settings::store() and restores the old one after.
#include "platform/store/SettingsStore.h"

#include <filesystem>
#include <memory>

class TemporaryFolder {
public:
    TemporaryFolder();  // a new, empty folder under the system's temporary folder
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class ScopedSettingsStore {
public:
    ScopedSettingsStore();  // memory only
    explicit ScopedSettingsStore(std::unique_ptr<SettingsStore> store);
    ~ScopedSettingsStore();
    ScopedSettingsStore(const ScopedSettingsStore&) = delete;
    ScopedSettingsStore& operator=(const ScopedSettingsStore&) = delete;

    SettingsStore& store() { return Settings::store(); }

private:
    std::unique_ptr<SettingsStore> previous_;
};
