// A stand-in for fdatasync, loaded into a server process with LD_PRELOAD by the tests: once the
// file named by KARBEL_FAIL_LOG_SYNC exists, every fdatasync of a SQLite log ("...-wal") fails
// with EIO, as a disk that could not write the log's pages reports it.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

bool isLog(int fd) {
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), path, sizeof path);
    return n > 4 && std::string(path, static_cast<size_t>(n)).ends_with("-wal");
}

}  // namespace

extern "C" int fdatasync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    const char* trigger = std::getenv("KARBEL_FAIL_LOG_SYNC");
    if (trigger && access(trigger, F_OK) == 0 && isLog(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}
