#pragma once

#include <sys/types.h>

#include <string>

namespace server {

// The write-ahead log of a SQLite file as the server syncs it itself: a group commit's writes
// are made durable by one sync of the log after COMMIT, outside SQLite's write lock, so the next
// group can be written while the disk takes the last one.
class WalFile {
public:
    // `path` is the log's own path (the database's path + "-wal").
    explicit WalFile(std::string path) : mstr_Path(std::move(path)) {}
    ~WalFile();
    WalFile(const WalFile&) = delete;
    WalFile& operator=(const WalFile&) = delete;

    // Makes everything written to the log so far durable. False with `error` set when the log
    // cannot be opened or the disk reports a failure.
    bool sync(std::string& error);

private:
    std::string mstr_Path;
    int mn_Fd = -1;
    dev_t m_Device = 0;
    ino_t m_Inode = 0;
};

}  // namespace server
