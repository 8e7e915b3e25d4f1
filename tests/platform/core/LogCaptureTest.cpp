// The capture buffer of a long run keeps its newest lines and stays small.
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>

TEST(LogCapture, ALimitKeepsTheNewestLinesInOrder) {
    Log::setConsoleLevel(LogLevel::Off);
    Log::startCapture();
    Log::setCaptureLimit(200);
    for (int i = 0; i < 1000; ++i)
        Log::info("line {}", i);
    const auto& lines = Log::lines();
    EXPECT_GE(lines.size(), 200u);
    EXPECT_LT(lines.size(), 400u);
    EXPECT_EQ(lines.back(), "line 999");
    const std::size_t n = lines.size();
    for (std::size_t k = 1; k <= 200; ++k)
        ASSERT_EQ(lines[n - k], "line " + std::to_string(1000 - k));

    Log::setCaptureLimit(0);  // back to keeping everything
    Log::startCapture();
    for (int i = 0; i < 500; ++i)
        Log::warn("w {}", i);
    EXPECT_EQ(Log::lines().size(), 500u);
    EXPECT_EQ(Log::lines().front(), "warning: w 0");
    Log::stopCapture();
    Log::setConsoleLevel(LogLevel::Info);
}
