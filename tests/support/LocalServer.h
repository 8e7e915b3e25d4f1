#pragma once
// A one-shot HTTP server on 127.0.0.1 for tests of the connectivity probe and its callers.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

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

// A port nothing listens on: bound, read and closed again.
inline int closedPort() {
    LocalServer s("");
    return s.port();
}
