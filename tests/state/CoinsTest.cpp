// Coin sums stop at the ends of the balance instead of wrapping round.
#include "state/GameEntries.h"

#include <gtest/gtest.h>

TEST(Coins, SumsStayWithinWhatTheBalanceHolds) {
    struct Case {
        std::int64_t balance, amount;
        std::int32_t expected;
    };
    const Case cases[] = {
        {100, 1040, 1140},
        {kMaxCoins - 1000, 1040, kMaxCoins},  // a mission paid near the top
        {kMaxCoins, kMaxCoins, kMaxCoins},
        {kMaxCoins, 0, kMaxCoins},
        {500, -500, 0},  // a purchase of exactly the balance
        {100, -5000, 0},
        {0, std::numeric_limits<std::int32_t>::min(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addCoins(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;
}
