/*
 * Runs one HTTP GET through libcurl's multi interface, moving it forward only when isDone is
 * called. get sets up the handles and returns a request that may already have failed; isDone then
 * polls until finish records the outcome and frees the handles. ConnectivityProbe keeps an address
 * and a time limit in the engine context and starts requests with them.
 */
#include "platform/sdk/WebRequest.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"

#include <curl/curl.h>

#include <mutex>

namespace {
void initCurlOnce() {
    static std::once_flag once;
    // Global set-up belongs before the first handle is created, and call_once holds it to one run
    // even if several threads make the first request.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The body is not needed: the probe only wants to know the transfer went through.
size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }

struct ProbeSettings {
    std::string address = ConnectivityProbe::kDefaultAddress;
    float timeout = 10;
};
ProbeSettings& st() {
    return EngineContext::current().get<ProbeSettings>();
}
}  // namespace

struct WebRequest::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    ~Transfer() {
        // libcurl wants the easy handle detached before either handle is cleaned up. The null
        // checks cover a start where only one of them was created.
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }
};

std::shared_ptr<WebRequest> WebRequest::get(const std::string& url, float timeoutSeconds) {
    initCurlOnce();
    std::shared_ptr<WebRequest> r(new WebRequest);
    r->url_ = url;
    r->transfer_ = std::make_unique<Transfer>();
    Transfer& t = *r->transfer_;
    t.multi = curl_multi_init();
    t.easy = curl_easy_init();
    if (!t.multi || !t.easy) {
        r->finish(false, "the HTTP client could not start");
        return r;
    }
    curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, which is a problem in programs with several
    // threads.
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    // Covers the whole transfer, in milliseconds: 10 seconds becomes 10000. libcurl takes 0 as no
    // limit.
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, discardBody);
    curl_easy_setopt(t.easy, CURLOPT_USERAGENT, "tormevik");
    if (curl_multi_add_handle(t.multi, t.easy) != CURLM_OK) r->finish(false, "the request could not start");
    return r;
}

// Defined here because unique_ptr needs the complete Transfer type to delete it.
WebRequest::~WebRequest() = default;

bool WebRequest::isDone() {
    // Must come first: finish has already released transfer_, so the dereference below would hit
    // null.
    if (done_) return true;
    Transfer& t = *transfer_;
    int running = 0;
    if (curl_multi_perform(t.multi, &running) != CURLM_OK) {
        finish(false, "the HTTP client failed");
        return true;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(t.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // finish() lets go of the transfer, so nothing of it is read after this block.
        const CURLcode code = msg->data.result;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status_);
        // An HTTP error still counts as a completed transfer for libcurl, so the status needs its
        // own test: 404 arrives with CURLE_OK and fails in the next branch, while 204 succeeds.
        if (code != CURLE_OK)
            finish(false, curl_easy_strerror(code));
        else if (status_ >= 400)
            finish(false, "HTTP status " + std::to_string(status_));
        else
            finish(true, {});
        break;
    }
    return done_;
}

void WebRequest::finish(bool ok, std::string error) {
    done_ = true;
    ok_ = ok;
    error_ = std::move(error);
    if (!ok_) Log::info("web request to {} failed: {}", url_, error_);
    transfer_.reset();
}

void ConnectivityProbe::setAddress(std::string url) {
    st().address = std::move(url);
}
const std::string& ConnectivityProbe::address() {
    return st().address;
}
void ConnectivityProbe::setTimeout(float seconds) {
    st().timeout = seconds;
}
std::shared_ptr<WebRequest> ConnectivityProbe::start() {
    return WebRequest::get(st().address, st().timeout);
}
