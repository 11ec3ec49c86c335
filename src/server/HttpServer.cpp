#include "server/HttpServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {
class Connection;
}

// The counters and the list of open connections come before the I/O context: destroying the
// context destroys the connections it still holds, which count themselves out.
struct HttpServer::Impl {
    HttpLimits m_Limits;
    HttpHandler m_Handler;
    std::atomic<size_t> mn_Connections{0};
    std::atomic<uint64_t> mn_IdleTimeouts{0}, mn_HeaderTimeouts{0}, mn_BodyTimeouts{0}, mn_TooLarge{0}, mn_Refused{0};
    std::atomic<bool> mbln_Stopped{false};
    std::atomic<bool> mbln_Draining{false};
    // Open connections by the address they count under ("" for a trusted proxy's between requests),
    // each list in the order the connections were placed there.
    std::mutex mx_Open;
    struct Open {
        Connection* connection;  // alive while listed: its destructor unlists it under the lock first
        std::weak_ptr<Connection> weak;
    };
    std::unordered_map<std::string, std::list<Open>> mdic_Open;
    size_t mn_Open = 0;
    asio::io_context m_Io;
    // Accepting, pausing and the orderly stop take turns on one strand.
    asio::strand<asio::io_context::executor_type> m_AcceptStrand{asio::make_strand(m_Io)};
    tcp::acceptor m_Acceptor{m_AcceptStrand};
    asio::steady_timer m_AcceptPause{m_AcceptStrand};
    asio::steady_timer m_DrainCheck{m_AcceptStrand};

    Impl(HttpLimits limits, HttpHandler handler) : m_Limits(limits), m_Handler(std::move(handler)) {}

    void accept();
    bool trusted(const std::string& address) const {
        const auto& proxies = m_Limits.mlst_TrustedProxies;
        return std::find(proxies.begin(), proxies.end(), address) != proxies.end();
    }
    // Counts `c` under `address` from now on; false when there is no room for it there.
    bool place(const std::shared_ptr<Connection>& c, const std::string& address);
    void forget(Connection& c);
    // The idle connections of `list` (of every list when null), oldest first, at most `n`; under
    // the lock, which their destructors also take: the caller drops them after unlocking.
    std::vector<std::shared_ptr<Connection>> oldestIdle(const std::list<Open>* list, size_t n) const;
    void unlist(Connection& c);  // under the lock
    void drain(std::chrono::steady_clock::time_point deadline);
};

namespace {

// One connection: read a request (idle, header and body phases, each with its deadline), hand it
// to the handler, write the answer when it comes, and go round again while the client keeps it alive.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(HttpServer::Impl* server, tcp::socket socket) : mp_Server(server), m_Stream(std::move(socket)) {
        ++mp_Server->mn_Connections;
        beast::error_code ec;
        const auto peer = m_Stream.socket().remote_endpoint(ec);
        if (!ec) mstr_Remote = peer.address().to_string();
    }
    ~Connection() {
        mp_Server->forget(*this);
        --mp_Server->mn_Connections;
    }

    const std::string& remote() const { return mstr_Remote; }

    void start() {
        beast::error_code ec;
        m_Stream.socket().set_option(tcp::no_delay(true), ec);
        // On its own strand from the first step: another thread may retire it at once.
        asio::post(m_Stream.get_executor(), [self = shared_from_this()] { self->waitForRequest(); });
    }

    // From any thread: closes the connection when it waits for a request, else once the request
    // it is reading or serving is answered.
    void retire() {
        asio::post(m_Stream.get_executor(), [self = shared_from_this()] {
            self->mbln_Retired = true;
            if (self->mn_IdleSince != 0) self->close();
        });
    }

    // When it began waiting for its next request (steady clock ticks); 0 while it has one.
    int64_t idleSince() const { return mn_IdleSince; }

    // Kept by the server's list of open connections, under its lock.
    std::string mstr_CountedAs;
    std::list<HttpServer::Impl::Open>::iterator m_Entry;
    bool mbln_Listed = false;

private:
    void waitForRequest() {
        if (mbln_Retired || mp_Server->mbln_Draining) return close();
        mp_Parser.emplace();
        mp_Parser->body_limit(mp_Server->m_Limits.mn_MaxBody);
        mp_Parser->header_limit(16 * 1024);
        // Bytes of a pipelined request may already be buffered; otherwise wait for the first one.
        if (m_Buffer.size() > 0) return readHeader();
        m_Stream.expires_after(mp_Server->m_Limits.m_IdleTimeout);
        mn_IdleSince = std::max<int64_t>(1, std::chrono::steady_clock::now().time_since_epoch().count());
        m_Stream.async_read_some(m_Buffer.prepare(4096), [self = shared_from_this()](beast::error_code ec, size_t n) {
            self->mn_IdleSince = 0;
            if (ec == beast::error::timeout) ++self->mp_Server->mn_IdleTimeouts;
            if (ec) return self->close();
            self->m_Buffer.commit(n);
            self->readHeader();
        });
    }

    void readHeader() {
        m_Stream.expires_after(mp_Server->m_Limits.m_HeaderTimeout);
        http::async_read_header(m_Stream, m_Buffer, *mp_Parser, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec == beast::error::timeout) ++self->mp_Server->mn_HeaderTimeouts;
            if (ec) return self->refuse(ec);
            self->readBody();
        });
    }

    void readBody() {
        m_Stream.expires_after(mp_Server->m_Limits.m_BodyTimeout);
        auto& header = mp_Parser->get();
        // A proxy's connection counts under the player's address while it carries the player's request.
        const std::string_view realIp = header["X-Real-IP"];
        if (!realIp.empty() && mp_Server->trusted(mstr_Remote) && !mp_Server->place(shared_from_this(), std::string(realIp))) {
            mbln_KeepAlive = false;
            HttpResponse res;
            res.status = 503;
            res.body = "too many connections from one address";
            return write(std::move(res));
        }
        if (beast::iequals(header[http::field::expect], "100-continue") && !mp_Parser->is_done()) {
            // The client waits for leave to send its body.
            auto cont = std::make_shared<http::response<http::empty_body>>(http::status::continue_, header.version());
            http::async_write(m_Stream, *cont, [self = shared_from_this(), cont](beast::error_code ec, size_t) {
                if (ec) return self->close();
                self->readRest();
            });
            return;
        }
        readRest();
    }

    void readRest() {
        http::async_read(m_Stream, m_Buffer, *mp_Parser, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec == beast::error::timeout) ++self->mp_Server->mn_BodyTimeouts;
            if (ec) return self->refuse(ec);
            self->dispatch();
        });
    }

    void dispatch() {
        m_Stream.expires_never();  // the handler's own time is not the client's fault
        auto message = mp_Parser->release();
        mbln_KeepAlive = message.keep_alive();
        mn_Version = message.version();
        HttpRequest req;
        req.method = std::string(message.method_string());
        const std::string_view target = message.target();
        const size_t q = target.find('?');
        req.path = std::string(target.substr(0, q));
        if (q != std::string_view::npos) req.query = std::string(target.substr(q + 1));
        req.contentType = std::string(message[http::field::content_type]);
        req.body = std::move(message.body());
        req.remote = mstr_Remote;
        req.realIp = std::string(message["X-Real-IP"]);
        req.cookie = std::string(message[http::field::cookie]);
        auto strand = m_Stream.get_executor();
        mp_Server->m_Handler(std::move(req), [self = shared_from_this(), strand](HttpResponse res) {
            asio::post(strand, [self, res = std::move(res)]() mutable { self->write(std::move(res)); });
        });
    }

    void write(HttpResponse res) {
        auto out = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(res.status), mn_Version);
        out->set(http::field::content_type, res.contentType);
        for (const auto& [name, value] : res.headers) out->insert(name, value);
        out->body() = std::move(res.body);
        out->keep_alive(mbln_KeepAlive && !mbln_Retired && !mp_Server->mbln_Draining && !mp_Server->mbln_Stopped);
        out->prepare_payload();
        m_Stream.expires_after(mp_Server->m_Limits.m_BodyTimeout);
        http::async_write(m_Stream, *out, [self = shared_from_this(), out](beast::error_code ec, size_t) {
            if (ec || !out->keep_alive()) return self->close();
            if (self->mp_Server->trusted(self->mstr_Remote)) self->mp_Server->place(self, "");
            self->waitForRequest();
        });
    }

    // A request that could not be read: answer what can be answered, then close.
    void refuse(beast::error_code ec) {
        if (ec == http::error::body_limit || ec == http::error::header_limit) {
            ++mp_Server->mn_TooLarge;
            mbln_KeepAlive = false;
            HttpResponse res;
            res.status = 413;
            res.body = "request too large";
            return write(std::move(res));
        }
        if (ec != beast::error::timeout && ec != http::error::end_of_stream && ec != asio::error::eof &&
            ec != asio::error::connection_reset && ec != asio::error::operation_aborted) {
            mbln_KeepAlive = false;
            HttpResponse res;
            res.status = 400;
            res.body = "bad request";
            return write(std::move(res));
        }
        close();
    }

    // Errors from the shutdown are ignored, since the peer may already be gone.
    void close() {
        beast::error_code ec;
        m_Stream.socket().shutdown(tcp::socket::shutdown_both, ec);
        m_Stream.close();
    }

    HttpServer::Impl* mp_Server;
    beast::tcp_stream m_Stream;
    beast::flat_buffer m_Buffer;
    std::optional<http::request_parser<http::string_body>> mp_Parser;
    std::string mstr_Remote;
    std::atomic<int64_t> mn_IdleSince{0};
    bool mbln_Retired = false;
    bool mbln_KeepAlive = false;
    // HTTP/1.1, used when a refusal is written before any request was read in full.
    unsigned mn_Version = 11;
};

}  // namespace

void HttpServer::Impl::accept() {
    m_Acceptor.async_accept(asio::make_strand(m_Io), [self = this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || self->mbln_Stopped || self->mbln_Draining) return;
        if (ec) {
            // Out of descriptors or memory: accepting again at once would only spin. Connections
            // that end in the meantime make room.
            self->m_AcceptPause.expires_after(std::chrono::milliseconds(50));
            self->m_AcceptPause.async_wait([self](beast::error_code) {
                if (!self->mbln_Stopped && !self->mbln_Draining) self->accept();
            });
            return;
        }
        auto connection = std::make_shared<Connection>(self, std::move(socket));
        // Refused, it closes as it goes out of scope.
        if (self->place(connection, self->trusted(connection->remote()) ? std::string() : connection->remote())) connection->start();
        else ++self->mn_Refused;
        self->accept();
    });
}

std::vector<std::shared_ptr<Connection>> HttpServer::Impl::oldestIdle(const std::list<Open>* list, size_t n) const {
    std::vector<std::pair<int64_t, const Open*>> idle;
    auto collect = [&](const std::list<Open>& l) {
        for (const Open& o : l)
            if (const int64_t since = o.connection->idleSince(); since != 0) idle.emplace_back(since, &o);
    };
    if (list) collect(*list);
    else
        for (const auto& [address, l] : mdic_Open) collect(l);
    n = std::min(n, idle.size());
    std::partial_sort(idle.begin(), idle.begin() + static_cast<std::ptrdiff_t>(n), idle.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<Connection>> oldest;
    for (size_t i = 0; i < n; ++i)
        if (auto c = idle[i].second->weak.lock()) oldest.push_back(std::move(c));
    return oldest;
}

void HttpServer::Impl::unlist(Connection& c) {
    auto at = mdic_Open.find(c.mstr_CountedAs);
    at->second.erase(c.m_Entry);
    if (at->second.empty()) mdic_Open.erase(at);
    c.mbln_Listed = false;
    --mn_Open;
}

bool HttpServer::Impl::place(const std::shared_ptr<Connection>& c, const std::string& address) {
    std::vector<std::shared_ptr<Connection>> retired;
    {
        std::lock_guard lock(mx_Open);
        if (c->mbln_Listed) {
            if (c->mstr_CountedAs == address) return true;
            unlist(*c);
        }
        // Idle connections make room, oldest first: a whole batch at once at the overall limit, so
        // that a flood from many addresses does not search every connection at every accept.
        if (mn_Open >= m_Limits.mn_MaxConnections) {
            retired = oldestIdle(nullptr, m_Limits.mn_MaxConnections / 64 + 1);
            if (retired.empty()) return false;
        }
        const auto list = mdic_Open.find(address);
        if (!address.empty() && list != mdic_Open.end() && list->second.size() >= m_Limits.mn_MaxPerAddress) {
            auto own = oldestIdle(&list->second, 1);
            if (own.empty()) return false;
            retired.push_back(std::move(own.front()));
        }
        for (const auto& r : retired)
            if (r->mbln_Listed) unlist(*r);
        auto& into = mdic_Open[address];
        c->m_Entry = into.insert(into.end(), Open{c.get(), c});
        c->mstr_CountedAs = address;
        c->mbln_Listed = true;
        ++mn_Open;
    }
    for (const auto& r : retired) r->retire();
    return true;
}

void HttpServer::Impl::forget(Connection& c) {
    std::lock_guard lock(mx_Open);
    if (c.mbln_Listed) unlist(c);
}

void HttpServer::Impl::drain(std::chrono::steady_clock::time_point deadline) {
    if (!mbln_Draining.exchange(true)) {
        beast::error_code ec;
        m_Acceptor.close(ec);
        m_AcceptPause.cancel();
        std::vector<std::shared_ptr<Connection>> open;
        {
            std::lock_guard lock(mx_Open);
            for (const auto& [address, list] : mdic_Open)
                for (const Open& o : list)
                    if (auto c = o.weak.lock()) open.push_back(std::move(c));
        }
        for (const auto& c : open) c->retire();
    }
    if (mn_Connections == 0 || std::chrono::steady_clock::now() >= deadline) return m_Io.stop();
    m_DrainCheck.expires_after(std::chrono::milliseconds(20));
    m_DrainCheck.async_wait([this, deadline](beast::error_code ec) {
        if (!ec) drain(deadline);
    });
}

HttpServer::HttpServer(HttpLimits limits, HttpHandler handler) {
    // The connections stay under the process's descriptor limit, with room for the database's and the log's.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        // A soft limit of 1024 leaves at most 896 connections; at 256 or below the configured
        // number stands.
        if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur > 256)
            limits.mn_MaxConnections = std::min<size_t>(limits.mn_MaxConnections, static_cast<size_t>(files.rlim_cur) - 128);
    }
    mp_Impl = std::make_unique<Impl>(limits, std::move(handler));
}

HttpServer::~HttpServer() { stop(); }

int HttpServer::bind(const std::string& host, int port) {
    beast::error_code ec;
    // Takes numeric addresses only; a host name such as "localhost" fails here and gives -1.
    const auto address = asio::ip::make_address(host, ec);
    if (ec) return -1;
    tcp::acceptor& a = mp_Impl->m_Acceptor;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    a.open(endpoint.protocol(), ec);
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        a.close(ec);
        return -1;
    }
    // Asks the socket, since for port 0 the system has chosen the number.
    return a.local_endpoint().port();
}

bool HttpServer::serve() {
    if (!mp_Impl->m_Acceptor.is_open() || mp_Impl->mbln_Stopped) return false;
    mp_Impl->accept();
    std::vector<std::thread> more;
    // Counts from 1 because the calling thread runs the context too: a setting of 2 starts one
    // extra thread.
    for (size_t i = 1; i < mp_Impl->m_Limits.mn_IoThreads; ++i) more.emplace_back([this] { mp_Impl->m_Io.run(); });
    mp_Impl->m_Io.run();
    for (std::thread& t : more) t.join();
    return true;
}

void HttpServer::stop() {
    // Set before the context stops, so that handlers still running see it and start no new accept.
    // It is never cleared, so a later serve() returns false.
    mp_Impl->mbln_Stopped = true;
    mp_Impl->m_Io.stop();
}

void HttpServer::shutdown(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    asio::post(mp_Impl->m_AcceptStrand, [impl = mp_Impl.get(), deadline] { impl->drain(deadline); });
}

HttpStats HttpServer::stats() const {
    const Impl& i = *mp_Impl;
    return {i.mn_Connections, i.mn_IdleTimeouts, i.mn_HeaderTimeouts, i.mn_BodyTimeouts, i.mn_TooLarge, i.mn_Refused};
}

}  // namespace server
