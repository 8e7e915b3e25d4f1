/*
 * Checks that only an address allowed beforehand can be opened, and that shared text reaches both
 * a clipboard callback and a record. Both classes keep process-wide state, so each test resets it
 * at its start and end.
 */
#include "platform/core/Application.h"
#include "platform/sdk/Browser.h"

#include <gtest/gtest.h>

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
    // Static, so the lambda can write to it without a capture.
    static std::string copied;
    Share::setClipboard([](const std::string& t) { copied = t; });
    Share::shareText("Tormevik", "Free download  http://x");
    EXPECT_EQ(copied, "Free download  http://x");
    ASSERT_EQ(Share::shared().size(), 1u);
    EXPECT_EQ(Share::shared()[0].subject, "Tormevik");
    Share::setClipboard(nullptr);
    Share::reset();
}
