/*
 * Checks how the data folder is chosen: an override first, then XDG_DATA_HOME, then HOME. Each
 * table row sets both variables through scoped guards, which put the old environment back before
 * the next row.
 */
#include "platform/store/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {
// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may no longer be valid after
        // setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        // Null removes the variable, while "" sets it to empty. The table tests both, and both
        // must fall through to HOME.
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};
}  // namespace

TEST(DataFolder, OverrideThenXdgDataHomeThenHome) {
    struct Case {
        const char* override;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/saves", "/xdg", "/home/p", "/srv/saves"},
        {"rel/saves", "/xdg", "/home/p", "rel/saves"},
        {"", "/xdg", "/home/p", "/xdg/tormevik"},
        {"", nullptr, "/home/p", "/home/p/.local/share/tormevik"},
        {"", "", "/home/p", "/home/p/.local/share/tormevik"},
        // The XDG base-directory rules say to ignore a relative XDG_DATA_HOME.
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/tormevik"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        const DataFolder d = resolveDataFolder(c.override);
        EXPECT_EQ(d.error, "");
        EXPECT_EQ(d.folder, c.expected) << c.override << " / " << (c.xdg ? c.xdg : "(unset)");
    }
}
