#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// SHA-256 (FIPS 180-4) and HMAC-SHA256 (RFC 2104), for the check values of protected settings.
class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();
    void update(const void* data, size_t size);
    void update(std::string_view text) { update(text.data(), text.size()); }
    Digest finish();

    static Digest hash(std::string_view data);
    static Digest hmac(std::string_view key, std::string_view message);
    static std::string hex(const Digest& digest);

private:
    void block(const uint8_t* p);
    std::array<uint32_t, 8> m_State;
    std::array<uint8_t, 64> m_Buffer{};
    size_t mn_Buffered = 0;
    uint64_t mn_Length = 0;  // bytes so far
};

}  // namespace engine
