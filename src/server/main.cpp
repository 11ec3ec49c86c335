/*
 * Answers a sole --version argument itself; any other command line goes to runServerCommand, whose
 * result becomes the exit code.
 */
#include <cstdio>
#include <string_view>

#include "shared/AppVersion.h"
#include "server/ServerCommand.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("karbel-server %s\n", kAppVersion);
        return 0;
    }
    return server::runServerCommand(argc, argv);
}
