#include "server/WalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace server {

WalFile::~WalFile() {
    if (mn_Fd >= 0) close(mn_Fd);
}

bool WalFile::sync(std::string& error) {
    // The log keeps its file while the database is open; should it ever be made anew, the
    // descriptor of the old one would sync nothing that matters, so it is opened again.
    struct stat now {};
    if (stat(mstr_Path.c_str(), &now) != 0) {
        error = "cannot find the log " + mstr_Path + ": " + std::strerror(errno);
        return false;
    }
    if (mn_Fd < 0 || now.st_dev != m_Device || now.st_ino != m_Inode) {
        if (mn_Fd >= 0) close(mn_Fd);
        mn_Fd = open(mstr_Path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat opened {};
        if (mn_Fd < 0 || fstat(mn_Fd, &opened) != 0) {
            error = "cannot open the log " + mstr_Path + ": " + std::strerror(errno);
            if (mn_Fd >= 0) close(mn_Fd);
            mn_Fd = -1;
            return false;
        }
        m_Device = opened.st_dev;
        m_Inode = opened.st_ino;
    }
    if (fdatasync(mn_Fd) != 0) {
        error = "cannot sync the log " + mstr_Path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace server
