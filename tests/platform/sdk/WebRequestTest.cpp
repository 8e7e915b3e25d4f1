#include "platform/sdk/WebRequest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {
// A one-shot HTTP server on 127.0.0.1 served from the test's own loop, between polls of the
// request, so the test needs no second thread.
class LocalServer {
public:
    explicit LocalServer(std::string response) : response_(std::move(response)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 4);
        fcntl(fd_, F_SETFL, O_NONBLOCK);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~LocalServer() {
        if (client_ >= 0) close(client_);
        close(fd_);
    }
    int port() const { return port_; }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    const std::string& request() const { return request_; }

    void serve() {
        if (client_ < 0) {
            client_ = accept(fd_, nullptr, nullptr);
            if (client_ < 0) return;
            fcntl(client_, F_SETFL, O_NONBLOCK);
        }
        char buf[2048];
        for (ssize_t n; (n = read(client_, buf, sizeof buf)) > 0;)
            request_.append(buf, static_cast<size_t>(n));
        if (!answered_ && request_.find("\r\n\r\n") != std::string::npos) {
            answered_ = write(client_, response_.data(), response_.size()) > 0;
            shutdown(client_, SHUT_WR);
        }
    }

private:
    int fd_ = -1;
    int client_ = -1;
    int port_ = 0;
    bool answered_ = false;
    std::string response_;
    std::string request_;
};

// Polls the request (and the server) until it is done or a wall-clock guard runs out.
bool pollUntilDone(WebRequest& r, LocalServer* server) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
        if (server) server->serve();
        if (r.isDone()) return true;
    }
    return false;
}

int closedPort() {
    // Bind, read the port, close: nothing listens there afterwards.
    LocalServer s("");
    return s.port();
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
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(r->status(), 503);
    EXPECT_NE(r->error().find("503"), std::string::npos);
}

TEST(WebRequest, FailsOnAClosedPortAndOnBadAddresses) {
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
    ConnectivityProbe::setAddress(before);
    ASSERT_TRUE(pollUntilDone(*r, &server));
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_NE(server.request().find("GET /alive"), std::string::npos);
}

TEST(WebRequest, TimesOutAgainstAServerThatNeverAnswers) {
    LocalServer silent("");  // accepts, never answers
    auto r = WebRequest::get(silent.url(), 0.1f);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!r->isDone() && std::chrono::steady_clock::now() < limit) {
    }
    EXPECT_TRUE(r->isDone());
    EXPECT_FALSE(r->succeeded());
}
