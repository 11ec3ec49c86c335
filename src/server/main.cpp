/*
 * Process entry point: passes the arguments to server::runServerCommand and returns its result as
 * exit code.
 */
#include "server/ServerCommand.h"

int main(int argc, char** argv) { return server::runServerCommand(argc, argv); }
