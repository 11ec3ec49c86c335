#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The shipped tables: their sources, the built files and the table tool that made them.
namespace tablefiles {

inline const std::vector<std::string>& names() {
    static const std::vector<std::string> all = {
        "qark_cannon",   "qark_slots",       "qark_remodeling", "qark_artefact", "qark_optioncannon",
        "qark_optionability", "qark_enemy",  "qark_items",      "qark_levelupitem", "qark_skinlist",
        "qark_skindata", "qark_stars",       "qark_shop",       "qark_shopios"};
    return all;
}

inline std::filesystem::path source(const std::string& name) {
    return std::filesystem::path(KARBEL_TABLE_SOURCES) / (name + ".tsv");
}

inline std::filesystem::path built(const std::string& name) {
    const char* assets = std::getenv("KARBEL_ASSETS");
    return std::filesystem::path(assets ? assets : "") / "Datas" / name;
}

// The source's header and rows, without comments and blank lines.
inline std::vector<std::string> sourceLines(const std::string& name) {
    std::ifstream in(source(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

struct Run {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs the table tool with the given arguments.
inline Run tool(const std::string& arguments) {
    Run run;
    const std::string command = std::string("'") + KARBEL_TABLES_TOOL + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer{};
    size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace tablefiles
