#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// One HTTP exchange, filled in by Http::poll. A transport failure is anything that leaves no usable
// answer: no connection, a time-out, or an HTTP status of 400 or above.
class HttpRequest {
public:
    enum class State { PENDING, DONE, FAILED };

    State state() const { return m_State; }
    bool pending() const { return m_State == State::PENDING; }
    bool failed() const { return m_State == State::FAILED; }
    long status() const { return mn_Status; }
    const std::string& body() const { return mstr_Body; }
    // Why it failed, for the debug log.
    const std::string& error() const { return mstr_Error; }
    const std::string& url() const { return mstr_Url; }

private:
    friend class Http;
    friend struct HttpClientState;
    State m_State = State::PENDING;
    long mn_Status = 0;
    std::string mstr_Url;
    std::string mstr_Form;  // the encoded form body of a POST; empty for a GET
    std::string mstr_Body;
    std::string mstr_Error;
    void* mp_Handle = nullptr;  // the transfer while pending
};

// The HTTP client on libcurl's multi interface. Transfers run while the main thread polls: nothing
// here starts a thread. Requests stay alive until answered even when the caller drops its pointer.
class Http {
public:
    // A form POST with one field; the value is URL-encoded here.
    static std::shared_ptr<HttpRequest> postForm(const std::string& url, std::string_view field, std::string_view value);
    // A GET of the URL as given (the caller encodes its query, see urlEncode).
    static std::shared_ptr<HttpRequest> get(const std::string& url);

    // Moves every transfer on and completes the finished ones. Cheap when nothing is pending; waiting
    // routines call it once per frame.
    static void poll();
    static int pendingCount();

    // A request not answered within this many seconds fails. Applies to requests started afterwards.
    static void setTimeout(double seconds);
    static double timeout();
    // When on, poll() waits for the pending transfers to end (at most the time-out) before returning:
    // stepped runs (headless, tests) then see each answer in the frame its request was sent, so they
    // play out the same frames every time.
    static void setWaitInPoll(bool wait);

    static std::string urlEncode(std::string_view text);

    // Ends every transfer (pending ones fail) and closes the connections kept for reuse: a server in the
    // same process can then stop without waiting for them to time out.
    static void closeConnections();

private:
    static std::shared_ptr<HttpRequest> begin(std::shared_ptr<HttpRequest> request, bool post);
};

}  // namespace engine
