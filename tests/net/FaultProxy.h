#pragma once
// A proxy in front of a real server that loses answers on purpose: it can hold an answer past the client's
// time-out, forward a request and then drop its answer, or cut the link before the request gets through.
// Each fault is armed for the next request to a given page (or any page) and then disarms itself, so a
// test says exactly which request meets it; a random mode drops or delays a share of all answers.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <string>
#include <thread>

class FaultProxy {
public:
    enum class Fault {
        NONE,
        HOLD,          // forwarded and answered, but only after `holdMs`: the client has given up by then
        DROP_AFTER,    // forwarded, the server acted; the answer never reaches the client
        CUT,           // never forwarded: the link failed on the way there
    };

    FaultProxy(std::string host, int port) : mstr_Host(std::move(host)), mn_UpstreamPort(port) {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) { forward(req, res); };
        m_Http.set_keep_alive_max_count(1);
        m_Http.Post(R"(/.*)", handle);
        m_Http.Get(R"(/.*)", handle);
        mn_Port = m_Http.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Http.listen_after_bind(); });
        while (!m_Http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FaultProxy() {
        m_Http.stop();
        m_Thread.join();
    }
    std::string root() const { return "http://127.0.0.1:" + std::to_string(mn_Port) + "/"; }

    // The next request whose path ends with `page` ("" for any) meets `fault`; later ones pass.
    void arm(Fault fault, std::string page = "") {
        std::lock_guard lock(m_Mutex);
        m_Armed = fault;
        mstr_ArmedPage = std::move(page);
    }
    // Every answer after the server acted is dropped with probability `drop`, and delayed by `holdMs`
    // with probability `hold`; the generator is seeded, so a run repeats.
    void randomFaults(double drop, double hold, uint64_t seed) {
        std::lock_guard lock(m_Mutex);
        mf_Drop = drop;
        mf_Hold = hold;
        m_Random.seed(seed);
    }
    int holdMs = 1500;
    // Requests that reached the server, and faults met.
    std::atomic<int> forwarded{0}, faults{0};

private:
    Fault take(const std::string& path) {
        std::lock_guard lock(m_Mutex);
        if (m_Armed != Fault::NONE && path.size() >= mstr_ArmedPage.size() &&
            path.compare(path.size() - mstr_ArmedPage.size(), std::string::npos, mstr_ArmedPage) == 0) {
            const Fault f = m_Armed;
            m_Armed = Fault::NONE;
            return f;
        }
        if (mf_Drop <= 0 && mf_Hold <= 0) return Fault::NONE;
        const double draw = std::uniform_real_distribution<double>(0, 1)(m_Random);
        if (draw < mf_Drop) return Fault::DROP_AFTER;
        if (draw < mf_Drop + mf_Hold) return Fault::HOLD;
        return Fault::NONE;
    }

    void forward(const httplib::Request& req, httplib::Response& res) {
        const Fault fault = take(req.path);
        if (fault != Fault::NONE) ++faults;
        if (fault == Fault::CUT) {
            res.status = 502;
            return;
        }
        httplib::Client upstream(mstr_Host, mn_UpstreamPort);  // one a request: answers may overlap
        upstream.set_read_timeout(std::chrono::seconds(30));
        httplib::Result answer = req.method == "POST"
                                     ? upstream.Post(req.target, req.body, req.get_header_value("Content-Type"))
                                     : upstream.Get(req.target);
        ++forwarded;
        if (!answer || fault == Fault::DROP_AFTER) {
            res.status = 502;
            return;
        }
        if (fault == Fault::HOLD) std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        res.status = answer->status;
        res.set_content(answer->body, answer->get_header_value("Content-Type"));
    }

    httplib::Server m_Http;
    std::string mstr_Host;
    int mn_UpstreamPort;
    int mn_Port = 0;
    std::thread m_Thread;
    std::mutex m_Mutex;
    Fault m_Armed = Fault::NONE;
    std::string mstr_ArmedPage;
    double mf_Drop = 0, mf_Hold = 0;
    std::mt19937_64 m_Random;
};
