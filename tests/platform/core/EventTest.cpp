#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Event, HandlersMayUnsubscribeThemselvesOrOthersWhileRaised) {
    Event<int> e;
    std::vector<std::string> calls;
    EventToken a, b, c;
    a = e.subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        e.unsubscribe(a);  // itself
        e.unsubscribe(b);  // a later one: not called this time either
    });
    b = e.subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    c = e.subscribe([&](int v) {
        calls.push_back("c" + std::to_string(v));
        // Joins now, heard from the next raise on.
        e.subscribe([&](int w) { calls.push_back("d" + std::to_string(w)); });
    });
    e.raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));
    calls.clear();
    e.unsubscribe(c);
    e(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"d2"}));
    EXPECT_EQ(e.subscriberCount(), 1u);
    EXPECT_FALSE(a);  // tokens are cleared, a second unsubscribe is harmless
    e.unsubscribe(a);
    EXPECT_EQ(e.subscriberCount(), 1u);
}

TEST(Event, NestedRaiseDeliversToEveryCurrentHandler) {
    Event<> e;
    int depth = 0, calls = 0;
    e.subscribe([&] {
        ++calls;
        if (depth++ == 0) e.raise();
    });
    e.raise();
    EXPECT_EQ(calls, 2);
}
