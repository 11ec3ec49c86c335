// karbel-tables: compiles the readable table sources into the game's scrambled table files.
//
//   karbel-tables build SOURCE_FOLDER DATAS_FOLDER   check every source and write every table
//   karbel-tables check DATAS_FOLDER                 check the rules on built tables
//   karbel-tables dump FILE                          print a built table back as source rows
#include <cstdio>
#include <string>

#include "GameTables.h"

namespace {

constexpr const char* kUsage =
    "usage: karbel-tables build SOURCE_FOLDER DATAS_FOLDER   check every source and write every table\n"
    "       karbel-tables check DATAS_FOLDER                 check the rules on built tables\n"
    "       karbel-tables dump FILE                          print a built table back as source rows\n"
    "       karbel-tables --help                             this text\n";

// A wrong call: the usage on stderr and exit code 2.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Diagnostics diagnostics;
    if (command == "build" && argc == 4) {
        GameTables tables;
        if (tables.readSources(argv[2], diagnostics)) {
            tables.checkRules(diagnostics);
        }
        if (diagnostics.count() > 0 || !tables.write(argv[3], diagnostics)) {
            std::fprintf(stderr, "karbel-tables: %d error(s), no table written\n", diagnostics.count());
            return 1;
        }
        return 0;
    }
    if (command == "check" && argc == 3) {
        GameTables tables;
        if (tables.readBuilt(argv[2], diagnostics)) {
            tables.checkRules(diagnostics);
        }
        return diagnostics.count() > 0 ? 1 : 0;
    }
    if (command == "dump" && argc == 3) {
        std::string text;
        if (!dumpTable(argv[2], text, diagnostics)) {
            return 1;
        }
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    return usage();
}
