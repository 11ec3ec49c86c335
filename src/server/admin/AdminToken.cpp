#include "server/admin/AdminToken.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace server::admin {

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    for (size_t got = 0; got < bytes;) {
        const ssize_t n = getrandom(raw.data() + got, bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        got += static_cast<size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool sameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::optional<std::string> operatorToken(const std::filesystem::path& dataFolder, std::string& error) {
    const std::string path = (dataFolder / "admin-token").string();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
            char text[129] = {};
            const ssize_t n = read(fd, text, sizeof text - 1);
            close(fd);
            std::string token(text, n > 0 ? static_cast<size_t>(n) : 0);
            while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();
            if (token.size() < 32) {
                error = path + " holds no token; remove it to have a new one made";
                return std::nullopt;
            }
            return token;
        }
        // O_EXCL: two processes starting at once keep the one token the first wrote.
        const std::string token = randomHex(32);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0 || token.empty()) {
            error = "cannot make " + path + ": " + std::strerror(errno);
            if (fd >= 0) close(fd);
            return std::nullopt;
        }
        const std::string line = token + "\n";
        const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && fsync(fd) == 0;
        close(fd);
        if (!written) {
            unlink(path.c_str());
            error = "cannot write " + path;
            return std::nullopt;
        }
        return token;
    }
    error = "cannot read " + path;
    return std::nullopt;
}

}  // namespace server::admin
