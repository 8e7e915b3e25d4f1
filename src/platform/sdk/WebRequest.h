#pragma once
// One HTTP GET, advanced without blocking from the main loop (each isDone() call does a little
// of the transfer), time-limited. The game uses it only to learn whether the network is there.
#include <memory>
#include <string>

class WebRequest {
public:
    // Starts a GET of url; a request that cannot start is done at once and failed.
    static std::shared_ptr<WebRequest> get(const std::string& url, float timeoutSeconds = 10);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool isDone();
    // A finished transfer with an HTTP status below 400.
    bool succeeded() const { return done_ && ok_; }
    long status() const { return status_; }
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }

private:
    WebRequest() = default;
    struct Transfer;
    void finish(bool ok, std::string error);

    std::unique_ptr<Transfer> transfer_;
    std::string url_;
    bool done_ = false;
    bool ok_ = false;
    long status_ = 0;
    std::string error_;
};

// Where the connectivity probe looks, and its time limit. The address is a setting so tests
// can point it at a local server or a closed port.
namespace ConnectivityProbe {
inline constexpr const char* kDefaultAddress = "https://www.example.com/";
void setAddress(std::string url);
const std::string& address();
void setTimeout(float seconds);
std::shared_ptr<WebRequest> start();
}  // namespace ConnectivityProbe
