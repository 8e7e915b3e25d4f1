#include "platform/core/FrameProfile.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {
using Section = FrameProfile::Section;

// Busy for at least this long by the system clock (the profile measures elapsed time, so a
// spin is the work it sees).
void spin(std::chrono::microseconds d) {
    const auto until = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < until) {
    }
}

double of(const std::array<double, static_cast<int>(Section::Count)>& t, Section s) {
    return t[static_cast<int>(s)];
}

struct Profiled : ::testing::Test {
    void SetUp() override {
        FrameProfile::reset();
        FrameProfile::setEnabled(true);
    }
    void TearDown() override {
        FrameProfile::setEnabled(false);
        FrameProfile::reset();
    }
};

constexpr std::chrono::microseconds kSlice{3000};
constexpr double kSliceSeconds = 0.003;
}  // namespace

TEST_F(Profiled, NestedSectionsPauseTheOuterOneAndTheRestIsOther) {
    {
        FrameProfile::Frame frame;
        spin(kSlice);  // other
        {
            FrameProfile::Scope glue(Section::Glue);
            spin(kSlice);
            {
                FrameProfile::Scope bullet(Section::Physics);
                spin(2 * kSlice);
            }
            spin(kSlice);
        }
    }
    const auto t = FrameProfile::totals();
    EXPECT_GE(of(t, Section::Other), 0.9 * kSliceSeconds);
    EXPECT_GE(of(t, Section::Glue), 0.9 * 2 * kSliceSeconds);
    EXPECT_GE(of(t, Section::Physics), 0.9 * 2 * kSliceSeconds);
    // The inner section's time is not also the outer one's: what was charged adds up to the
    // frame's length, not more.
    double sum = 0;
    for (double v : t)
        sum += v;
    EXPECT_LT(sum, 5 * kSliceSeconds + 0.5);  // generous for a preempted thread
    EXPECT_GE(sum, 0.9 * 5 * kSliceSeconds);
    EXPECT_EQ(of(t, Section::Bot), 0.0);
}

TEST_F(Profiled, TimeOutsideFramesIsNotCharged) {
    {
        FrameProfile::Scope gui(Section::Gui);  // a section open outside any frame
        spin(kSlice);
    }
    spin(kSlice);
    auto t = FrameProfile::totals();
    for (double v : t)
        EXPECT_EQ(v, 0.0);

    {
        FrameProfile::Frame frame;
        FrameProfile::Scope gui(Section::Gui);
        spin(kSlice);
    }
    spin(kSlice);  // after the frame: not charged to the section left open before it
    t = FrameProfile::totals();
    EXPECT_GE(of(t, Section::Gui), 0.9 * kSliceSeconds);
    EXPECT_LT(of(t, Section::Other), 0.9 * kSliceSeconds);
}

TEST_F(Profiled, ASectionInsideItselfAndAFrameInsideAFrameChargeOnce) {
    {
        FrameProfile::Frame outer;
        {
            FrameProfile::Scope a(Section::Behaviours);
            spin(kSlice);
            {
                FrameProfile::Frame inner;  // part of the outer frame
                FrameProfile::Scope b(Section::Behaviours);
                spin(kSlice);
            }
            spin(kSlice);  // still inside the outer frame, still behaviours
        }
    }
    const auto t = FrameProfile::totals();
    EXPECT_GE(of(t, Section::Behaviours), 0.9 * 3 * kSliceSeconds);
    EXPECT_LT(of(t, Section::Other), 0.9 * kSliceSeconds);
}

TEST(FrameProfileOff, ChargesNothingAndResetClears) {
    FrameProfile::setEnabled(false);
    FrameProfile::reset();
    {
        FrameProfile::Frame frame;
        FrameProfile::Scope s(Section::Animation);
        spin(kSlice);
    }
    for (double v : FrameProfile::totals())
        EXPECT_EQ(v, 0.0);

    FrameProfile::setEnabled(true);
    {
        FrameProfile::Frame frame;
        spin(kSlice);
    }
    FrameProfile::setEnabled(false);
    EXPECT_GT(of(FrameProfile::totals(), Section::Other), 0.0);
    FrameProfile::reset();
    for (double v : FrameProfile::totals())
        EXPECT_EQ(v, 0.0);
}
