/*
 * Checks that addresses open only once allowed, and that shared text reaches the clipboard
 * callback and a record. The state is static, so the tests reset it at both ends. Headless, an
 * opened address is just recorded; otherwise a child process is started for it and has to be
 * reaped.
 */
#include "platform/core/Application.h"
#include "platform/sdk/Browser.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cerrno>

TEST(Browser, OpensOnlyAllowedAddressesAndRecordsWhenHeadless) {
    Browser::reset();
    Application::setHeadless(true);
    Browser::allow("http://store.example/details?id=x");
    EXPECT_TRUE(Browser::openUrl("http://store.example/details?id=x"));
    EXPECT_FALSE(Browser::openUrl("http://elsewhere.example/; rm -rf ~"));
    EXPECT_FALSE(Browser::openUrl(""));
    EXPECT_EQ(Browser::opened(), std::vector<std::string>{"http://store.example/details?id=x"});
    Browser::reset();
}

TEST(Share, TextGoesToTheClipboardAndIsRecorded) {
    Share::reset();
    static std::string copied;
    Share::setClipboard([](const std::string& t) { copied = t; });
    Share::shareText("Tormevik", "Free download  http://x");
    EXPECT_EQ(copied, "Free download  http://x");
    ASSERT_EQ(Share::shared().size(), 1u);
    EXPECT_EQ(Share::shared()[0].subject, "Tormevik");
    Share::setClipboard(nullptr);
    Share::reset();
}

TEST(Browser, EveryOpenerItStartsIsWaitedFor) {
    Browser::reset();
    Application::setHeadless(false);
    Browser::setOpener("true");  // exits at once, as xdg-open does once it handed the address on
    Browser::allow("http://store.example/details?id=x");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Browser::openUrl("http://store.example/details?id=x"));
    // An upper bound, since openers that have already exited may or may not have been collected by
    // now.
    EXPECT_LE(Browser::runningOpeners(), 3u);
    Browser::reapOpeners(/*wait=*/true);
    EXPECT_EQ(Browser::runningOpeners(), 0u);
    // No child of ours is left, finished or not: nothing lingers as a zombie.
    errno = 0;
    // With WNOHANG a running child would give 0 and an uncollected one its pid, so -1 with ECHILD
    // proves there is none.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    Browser::setOpener("");
    Application::setHeadless(true);
    Browser::reset();
}
