/*
 * Runs web requests against a small local server that returns a canned answer, and checks success,
 * status and error text. Requests are polled rather than waited for, and the polling loop also
 * gives the server its turn, so one thread drives both sides. No outside network is needed.
 */
#include "platform/sdk/WebRequest.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {
// Polls the request (and the server) until it is done or a wall-clock guard runs out.
bool pollUntilDone(WebRequest& r, LocalServer* server) {
    // The 10 s guard is longer than the 5 s timeout most tests pass, so a stuck request should end
    // by its own timeout first. A steady clock is not affected by changes of the system time.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
        if (server) server->serve();
        if (r.isDone()) return true;
    }
    return false;
}
}  // namespace

TEST(WebRequest, SucceedsAgainstALocalServer) {
    LocalServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    auto r = WebRequest::get(server.url("/probe"), 5);
    ASSERT_TRUE(pollUntilDone(*r, &server));
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->status(), 200);
    EXPECT_NE(server.request().find("GET /probe HTTP/1.1"), std::string::npos);
}

TEST(WebRequest, ServerErrorsCountAsFailure) {
    LocalServer server("HTTP/1.1 503 Busy\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    auto r = WebRequest::get(server.url(), 5);
    ASSERT_TRUE(pollUntilDone(*r, &server));
    // An answer did arrive, so the status is kept, but a 503 still has to count as a failure with
    // the code in its error text.
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(r->status(), 503);
    EXPECT_NE(r->error().find("503"), std::string::npos);
}

TEST(WebRequest, FailsOnAClosedPortAndOnBadAddresses) {
    // Three ways to fail without a server: nobody listening, a scheme other than HTTP, and text
    // that is no address.
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(closedPort()) + "/",
                                   std::string("file:///etc/passwd"), std::string("not a url")}) {
        auto r = WebRequest::get(url, 5);
        ASSERT_TRUE(pollUntilDone(*r, nullptr)) << url;
        EXPECT_FALSE(r->succeeded()) << url;
        EXPECT_FALSE(r->error().empty()) << url;
    }
}

TEST(WebRequest, ProbeUsesTheConfiguredAddress) {
    LocalServer server("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
    const std::string before = ConnectivityProbe::address();
    ConnectivityProbe::setAddress(server.url("/alive"));
    auto r = ConnectivityProbe::start();
    // Restored before any check that could leave the test early. The server must still see /alive,
    // so the request has to hold its address once started.
    ConnectivityProbe::setAddress(before);
    ASSERT_TRUE(pollUntilDone(*r, &server));
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_NE(server.request().find("GET /alive"), std::string::npos);
}

TEST(WebRequest, TimesOutAgainstAServerThatNeverAnswers) {
    LocalServer silent("");  // accepts, never answers
    auto r = WebRequest::get(silent.url(), 0.1f);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The server gets no turn here, so only the request's own 0.1 s timeout can end the loop
    // before the guard.
    while (!r->isDone() && std::chrono::steady_clock::now() < limit) {
    }
    EXPECT_TRUE(r->isDone());
    EXPECT_FALSE(r->succeeded());
}
