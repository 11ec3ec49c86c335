/*
 * Saves whole files durably and sets existing files aside under fresh names. A save fills a
 * temporary file next to the target, flushes it and only then renames it over the target, so that
 * order keeps the old content intact until the new one is complete. Setting aside tries numbered
 * names until one is free. Both end by flushing the folder, because a new name is stored there and
 * not in the file.
 */
#include "engine/FileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "shared/Log.h"

namespace engine::FileStore {

namespace fs = std::filesystem;

namespace {

// write() may take only part of the buffer: if 4096 of 10000 bytes go through, the next call
// starts at offset 4096 with 5904 left. Empty data succeeds without a call, which leaves an empty
// file.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A signal arrived before any byte was taken; `done` has not moved, so the same range
            // is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Best effort: the callers have already put the new name in place, so a failure here is not
// reported.
void syncFolder(const fs::path& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

bool writeWhole(const fs::path& path, const std::string& data) {
    std::error_code ec;
    // The error is not looked at: if the folder is still missing, the open below fails and logs
    // it.
    fs::create_directories(path.parent_path(), ec);
    // The temporary name carries the process id: two processes saving into one folder never share it.
    fs::path tmp = path;
    tmp += ".tmp." + std::to_string(::getpid());
    // O_TRUNC empties a leftover from an earlier process that had the same id. The target ends up
    // with this file's owner-only mode, since the rename brings it along.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        logError(format("cannot write {}: {}", tmp.string(), std::strerror(errno)));
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // close() stands first so that it also runs after a failed write; the other way round, the
    // descriptor would leak.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        logError(format("cannot write {}: {}", path.string(), std::strerror(errno)));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    syncFolder(path.parent_path());
    return true;
}

fs::path keepAside(const fs::path& path, std::string_view why, Keep how) {
    // The stamp is taken once per call and counts whole seconds, so calls within one second share
    // a base and differ by the number added below.
    const std::string base = path.string() + "." + std::string(why) + "-" + utcStamp();
    for (int n = 1; n < 1000; ++n) {
        const fs::path kept = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::error_code ec;
        bool done = false;
        if (how == Keep::MOVE) {
            // A hard link never replaces a file that is there; the old name goes once the new one holds.
            done = ::link(path.c_str(), kept.c_str()) == 0;
            if (done) {
                ::unlink(path.c_str());
            } else if ((errno == EPERM || errno == EOPNOTSUPP) && !fs::exists(kept, ec)) {
                // A file system without hard links: a rename to a name that was free a moment ago.
                done = ::rename(path.c_str(), kept.c_str()) == 0;
                if (!done) {
                    logError(format("cannot keep {} as {}: {}", path.string(), kept.string(), std::strerror(errno)));
                    return {};
                }
            } else if (errno != EEXIST) {
                logError(format("cannot keep {} as {}: {}", path.string(), kept.string(), std::strerror(errno)));
                return {};
            }
        } else {
            // With no options set, an existing target is reported as file_exists and left
            // untouched, which sends the loop on to the next number.
            done = fs::copy_file(path, kept, fs::copy_options::none, ec);
            if (!done && ec != std::errc::file_exists) {
                logError(format("cannot keep a copy of {} as {}: {}", path.string(), kept.string(), ec.message()));
                return {};
            }
        }
        if (done) {
            syncFolder(path.parent_path());
            return kept;
        }
    }
    return {};
}

}  // namespace engine::FileStore
