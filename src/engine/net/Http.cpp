/*
 * Runs HTTP transfers on one shared curl multi handle, moved on only when the caller polls. get
 * and postForm fill a request and hand it to begin, which sets up an easy handle and puts the
 * request on the pending list. poll then drives the transfers, writes the outcome into each
 * finished request and takes it off the list. The shared state is made at first use and has no
 * lock, so the calls belong on one thread.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr size_t kMaxBody = 16 * 1024 * 1024;  // an answer above this is a failure, not a memory hog

}  // namespace

struct HttpClientState {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<HttpRequest>> pending;
    double timeoutSeconds = 20;
    bool waitInPoll = false;

    HttpClientState() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    // curl wants the easy handles out of the multi handle before that is cleaned up, and the
    // global cleanup last.
    ~HttpClientState() {
        for (auto& r : pending) dropHandle(*r);
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }
    void dropHandle(HttpRequest& r);
};

namespace {

HttpClientState& client() {
    static HttpClientState c;
    return c;
}

// Returning fewer bytes than given makes curl end the transfer with an error, which poll turns
// into FAILED. With 16,777,000 bytes held, a chunk of 1,000 would pass the limit of 16,777,216, so
// none of it is appended.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t n = size * count;
    if (body->size() + n > kMaxBody) return 0;  // aborts the transfer
    body->append(data, n);
    return n;
}

}  // namespace

void HttpClientState::dropHandle(HttpRequest& r) {
    // HttpRequest keeps the handle as void* so its header stays free of curl.
    auto* easy = static_cast<CURL*>(r.mp_Handle);
    if (!easy) return;
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    // A later call for the same request then returns early instead of freeing the handle twice.
    r.mp_Handle = nullptr;
}

// Starts one transfer; a request curl refuses fails at once.
std::shared_ptr<HttpRequest> Http::begin(std::shared_ptr<HttpRequest> request, bool post) {
    HttpClientState& c = client();
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->m_State = HttpRequest::State::FAILED;
        request->mstr_Error = "no transfer handle";
        return request;
    }
    curl_easy_setopt(easy, CURLOPT_URL, request->mstr_Url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    // curl keeps raw pointers to the request here and below, so it must outlive the handle; the
    // shared pointer in pending sees to that.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request->mstr_Body);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Fixed when the transfer starts: 20 seconds becomes 20000 ms and covers the whole exchange,
    // connecting included.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::lround(c.timeoutSeconds * 1000)));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::lround(c.timeoutSeconds * 1000)));
    if (post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy the form, so mstr_Form must stay unchanged until the transfer ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->mstr_Form.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->mstr_Form.size()));
    }
    request->mp_Handle = easy;
    if (curl_multi_add_handle(c.multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->mp_Handle = nullptr;
        request->m_State = HttpRequest::State::FAILED;
        request->mstr_Error = "the transfer could not be started";
        return request;
    }
    c.pending.push_back(request);
    return request;
}

std::shared_ptr<HttpRequest> Http::postForm(const std::string& url, std::string_view field, std::string_view value) {
    auto request = std::make_shared<HttpRequest>();
    request->mstr_Url = url;
    request->mstr_Form = urlEncode(field) + "=" + urlEncode(value);
    return begin(std::move(request), true);
}

std::shared_ptr<HttpRequest> Http::get(const std::string& url) {
    auto request = std::make_shared<HttpRequest>();
    request->mstr_Url = url;
    return begin(std::move(request), false);
}

void Http::poll() {
    HttpClientState& c = client();
    if (c.pending.empty()) return;
    int running = 0;
    curl_multi_perform(c.multi, &running);
    while (c.waitInPoll && running > 0) {
        // Each transfer ends by its own time-out at the latest.
        curl_multi_poll(c.multi, nullptr, 0, 100, nullptr);
        curl_multi_perform(c.multi, &running);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(c.multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
        if (!request) continue;
        long status = 0;
        curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        request->mn_Status = status;
        if (message->data.result != CURLE_OK) {
            request->m_State = HttpRequest::State::FAILED;
            request->mstr_Error = curl_easy_strerror(message->data.result);
        } else if (status >= 400) {
            request->m_State = HttpRequest::State::FAILED;
            request->mstr_Error = "HTTP " + std::to_string(status);
        } else {
            // Redirects are not followed, so a 302 also counts as DONE.
            request->m_State = HttpRequest::State::DONE;
        }
        // Must come last: removing the handle invalidates message, whose result is read above.
        c.dropHandle(*request);
    }
    std::erase_if(c.pending, [](const std::shared_ptr<HttpRequest>& r) { return !r->pending(); });
}

int Http::pendingCount() { return static_cast<int>(client().pending.size()); }

void Http::closeConnections() {
    HttpClientState& c = client();
    for (auto& r : c.pending) {
        c.dropHandle(*r);
        r->m_State = HttpRequest::State::FAILED;
        r->mstr_Error = "closed";
    }
    c.pending.clear();
    // The multi handle holds the connection cache, so replacing it closes idle connections; the
    // loop above has already taken the pending transfers off it.
    curl_multi_cleanup(c.multi);
    c.multi = curl_multi_init();
}

void Http::setTimeout(double seconds) {
    // NaN, infinity, zero and negative values leave the earlier time-out in place.
    if (std::isfinite(seconds) && seconds > 0) client().timeoutSeconds = seconds;
}

double Http::timeout() { return client().timeoutSeconds; }

void Http::setWaitInPoll(bool wait) { client().waitInPoll = wait; }

std::string Http::urlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Bytes are taken as unsigned so that one above 127 still gives a valid index into kHex: 0xC3
    // becomes %C3, from 12 and 3.
    for (unsigned char ch : text) {
        if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += kHex[ch >> 4];
            out += kHex[ch & 15];
        }
    }
    return out;
}

}  // namespace engine
