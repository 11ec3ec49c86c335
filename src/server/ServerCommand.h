#pragma once

namespace server {

// The karbel-server program: serving (the default) and the operator subcommands. Returns the exit code.
int runServerCommand(int argc, char** argv);

}  // namespace server
