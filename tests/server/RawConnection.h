#pragma once

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

// A loopback TCP connection, from any loopback address (127.0.0.2 is another client to the
// server), that writes what it is told, when it is told.
class RawConnection {
public:
    explicit RawConnection(int port, const std::string& from = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool open() const { return mbln_Open; }
    bool send(const std::string& bytes);
    // Whether the server has closed the connection: a read sees its end within `wait`.
    bool closedWithin(std::chrono::milliseconds wait);
    // The next whole answer (status line to the end of its body), or "" when the connection ends
    // or `wait` passes first.
    std::string answer(std::chrono::milliseconds wait);

    // A POST of a wrapped request, as text to send (whole or in pieces).
    static std::string post(const std::string& path, const nlohmann::json& request, const std::string& headers = "");
    // The unwrapped JSON of an answer's body; null when it has none.
    static nlohmann::json unwrapped(const std::string& answer);

private:
    int mn_Fd;
    bool mbln_Open = false;
    std::string mstr_Read;
};
