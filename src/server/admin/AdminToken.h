#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server::admin {

// `bytes` bytes from the system's CSRNG, as lowercase hex; empty when the system gives none.
std::string randomHex(size_t bytes);

// Whether two secrets are equal, in a time that does not tell where they differ.
bool sameSecret(std::string_view a, std::string_view b);

// The operator's token in `<data folder>/admin-token`: made at first use with the system's CSRNG
// and written readable by the owner only. Null with `error` set when it can be neither read nor made.
std::optional<std::string> operatorToken(const std::filesystem::path& dataFolder, std::string& error);

}  // namespace server::admin
