#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Files of the user's data folder that must never be half written or lost: whole replacements, and
// damaged files kept for a human (or a later restore) rather than written over.
namespace FileStore {

// Replaces `path` with `data` so that a reader sees either the old whole file or the new whole file
// (temporary file, flush, rename, flush the folder). False, with the old file kept, on failure.
bool writeWhole(const std::filesystem::path& path, const std::string& data);

// Keeps `path` under a new name beside it, "<name>.<why>-<UTC time stamp>" (with "-2", "-3" … when
// that name is taken), moved away or copied. Never replaces a file. The new name, or empty on failure.
enum class Keep { MOVE, COPY };
std::filesystem::path keepAside(const std::filesystem::path& path, std::string_view why, Keep how);

}  // namespace FileStore

}  // namespace engine
