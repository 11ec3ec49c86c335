/*
 * Speaks HTTP/1.1 over a bare blocking socket, so the caller controls the source address and how a
 * request is split. post builds the text, send writes it, answer gathers bytes until a whole
 * response is there, and unwrapped decodes its body. What answer reads beyond one response stays
 * buffered for the next call, whereas closedWithin discards what it reads, so an answer still
 * wanted must be taken first.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include "shared/WireFormat.h"

RawConnection::RawConnection(int port, const std::string& from) : mn_Fd(socket(AF_INET, SOCK_STREAM, 0)) {
    // The port stays 0, so the system picks a free one at the chosen address. bind has to come
    // before connect, which would otherwise choose the source address itself.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    mbln_Open = bind(mn_Fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                connect(mn_Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

RawConnection::~RawConnection() { close(mn_Fd); }

bool RawConnection::send(const std::string& bytes) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test process. A partial write counts as failure.
    return ::send(mn_Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

bool RawConnection::closedWithin(std::chrono::milliseconds wait) {
    // Splits the wait into seconds and microseconds: 1500 ms becomes 1 and 500000.
    timeval tv{static_cast<time_t>(wait.count() / 1000), static_cast<suseconds_t>(wait.count() % 1000 * 1000)};
    setsockopt(mn_Fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char buf[512];
    for (;;) {
        const ssize_t n = recv(mn_Fd, buf, sizeof buf, 0);
        if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
        if (n < 0) return false;  // timed out: still open
    }
}

std::string RawConnection::answer(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const size_t end = mstr_Read.find("\r\n\r\n");
        if (end != std::string::npos) {
            const size_t at = mstr_Read.find("Content-Length: ");
            // 16 is the length of "Content-Length: ". A match after the header's end belongs to
            // the body, and a missing one is npos; both fail the comparison and give length 0.
            const size_t length = at < end ? std::stoul(mstr_Read.substr(at + 16)) : 0;
            if (mstr_Read.size() >= end + 4 + length) {
                std::string whole = mstr_Read.substr(0, end + 4 + length);
                mstr_Read.erase(0, whole.size());
                return whole;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        // Must return before the timeout is set, as a zero timeval means waiting without limit.
        if (left.count() <= 0) return "";
        timeval tv{static_cast<time_t>(left.count() / 1000), static_cast<suseconds_t>(left.count() % 1000 * 1000)};
        setsockopt(mn_Fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buf[4096];
        const ssize_t n = recv(mn_Fd, buf, sizeof buf, 0);
        if (n <= 0) return "";
        mstr_Read.append(buf, static_cast<size_t>(n));
    }
}

std::string RawConnection::post(const std::string& path, const nlohmann::json& request, const std::string& headers) {
    std::string field;
    for (const char c : WireFormat::wrap(request.dump())) {
        static const char* hex = "0123456789ABCDEF";
        // Anything but letters and digits is percent-encoded: a literal '+' would be read as a
        // space in a form, so it goes out as %2B.
        if (std::isalnum(static_cast<unsigned char>(c))) field += c;
        else field += {'%', hex[static_cast<unsigned char>(c) >> 4], hex[c & 15]};
    }
    const std::string body = std::string(WireFormat::FORM_FIELD) + "=" + field;
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

nlohmann::json RawConnection::unwrapped(const std::string& answer) {
    const size_t end = answer.find("\r\n\r\n");
    if (end == std::string::npos) return nullptr;
    const auto text = WireFormat::unwrap(answer.substr(end + 4));
    // Parsing without exceptions: a body that is not JSON gives a discarded value instead of
    // throwing.
    return text ? nlohmann::json::parse(*text, nullptr, false) : nullptr;
}
