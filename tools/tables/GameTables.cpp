/*
 * Moves the game's tables between tab-separated sources, records in memory and scrambled built
 * files. Each record's table() lists its columns once, and the visitor passed to it decides
 * whether they are parsed, printed, written or just named, so the directions share one column
 * order. The GameTables methods run one helper per table and carry on after a failure, so that one
 * run reports the faults of all tables. Messages go to Diagnostics, while the returned bool tells
 * whether everything succeeded.
 */
#include "GameTables.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "ColumnNames.h"
#include "RowParser.h"
#include "RowPrinter.h"
#include "RowWriter.h"
#include "SourceTable.h"

namespace {

// The tab goes before each cell but the first, so {"A", "B"} gives A, tab, B, and an empty list
// gives an empty line.
std::string joinTabs(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        line += (i ? "\t" : "") + cells[i];
    }
    return line;
}

template <class Record>
bool readSource(const std::string& folder, Table<Record>& table, Diagnostics& diagnostics) {
    SourceTable source;
    if (!SourceTable::read(folder + "/" + table.name + ".tsv", source, diagnostics)) {
        return false;
    }
    table.file = source.file;
    table.header = ColumnNames::of<Record>();
    // The order must match as well as the names, because RowParser hands out cells by position.
    if (source.header != table.header) {
        diagnostics.error(source.file, source.headerLine, 1, "the header must name the columns\n\t" + joinTabs(table.header));
        return false;
    }
    // The parser reports bad cells only through `diagnostics`, which earlier tables may have used
    // already. Success therefore means that the count did not grow: 3 before and 3 after is fine,
    // 3 and 4 is not.
    const int before = diagnostics.count();
    for (const SourceTable::Row& row : source.rows) {
        if (row.cells.size() != table.header.size()) {
            diagnostics.error(source.file, row.line, 1,
                              "the row has " + std::to_string(row.cells.size()) + " cells, the header names " +
                                  std::to_string(table.header.size()));
            // Skips only this row so the later ones are still checked. The error already makes the
            // result false.
            continue;
        }
        Record record;
        RowParser parser(source.file, row.line, row.cells, diagnostics);
        record.table(parser);
        // Rows with bad cells are kept too. `rows` and `lines` grow together, so lines[i] belongs
        // to rows[i].
        table.rows.push_back(std::move(record));
        table.lines.push_back(row.line);
    }
    return diagnostics.count() == before;
}

// nullopt means the file could not be opened, while an empty file gives an empty vector.
std::optional<std::vector<uint8_t>> readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

template <class Record>
bool readBuiltFile(const std::string& file, Table<Record>& table, Diagnostics& diagnostics) {
    auto bytes = readBytes(file);
    if (!bytes) {
        diagnostics.error(file, "can't open the table");
        return false;
    }
    DataLoader loader;
    loader.openBytes(std::move(*bytes));
    table.file = file;
    table.header = ColumnNames::of<Record>();
    table.rows.clear();
    if (!loader.readRecords(file, table.rows)) {
        diagnostics.error(file, "broken table (see the log line above)");
        return false;
    }
    table.lines.clear();
    for (size_t i = 0; i < table.rows.size(); ++i) {
        // A built file has no source lines, so messages use the row number, counted from 1.
        table.lines.push_back(static_cast<int>(i) + 1);
    }
    return true;
}

// Layout before scrambling: the row count, the records' columns in order, then one spare byte.
template <class Record>
bool writeTable(const std::string& folder, const Table<Record>& table, Diagnostics& diagnostics) {
    RowWriter writer;
    writer.putInt(static_cast<int32_t>(table.rows.size()));
    // Works on a copy because `table` is const and table() takes its columns by non-const
    // reference.
    for (Record record : table.rows) {
        record.table(writer);
    }
    // Must come before the call below, whose size includes this byte.
    writer.bytes.push_back(0);  // room for the key byte
    DataLoader::encryption(writer.bytes.data(), writer.bytes.size());
    const std::string file = folder + "/" + table.name;
    // Writing beside the target and renaming at the end leaves an existing table untouched if the
    // write fails.
    const std::string temporary = file + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(writer.bytes.data()), static_cast<std::streamsize>(writer.bytes.size()));
        // Flushing brings out errors of data still in the buffer. The block then closes the stream
        // before the rename.
        if (!out.flush()) {
            diagnostics.error(file, "can't write the table");
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        diagnostics.error(file, "can't write the table: " + error.message());
        return false;
    }
    return true;
}

template <class Record>
std::string printTable(const Table<Record>& table) {
    std::string text = joinTabs(table.header) + "\n";
    for (Record record : table.rows) {
        RowPrinter printer;
        record.table(printer);
        text += joinTabs(printer.cells) + "\n";
    }
    return text;
}

}  // namespace

bool GameTables::readSources(const std::string& folder, Diagnostics& diagnostics) {
    bool ok = true;
    // The read stands left of && so that it runs even when `ok` is already false. The other loops
    // do the same.
    each([&](auto& table) { ok = readSource(folder, table, diagnostics) && ok; });
    return ok;
}

bool GameTables::readBuilt(const std::string& folder, Diagnostics& diagnostics) {
    bool ok = true;
    each([&](auto& table) { ok = readBuiltFile(folder + "/" + table.name, table, diagnostics) && ok; });
    return ok;
}

bool GameTables::write(const std::string& folder, Diagnostics& diagnostics) const {
    std::error_code error;
    // `error` isn't examined here: if the folder can't be made, opening each file in it fails and
    // is reported.
    std::filesystem::create_directories(folder, error);
    bool ok = true;
    each([&](const auto& table) { ok = writeTable(folder, table, diagnostics) && ok; });
    return ok;
}

bool dumpTable(const std::string& file, std::string& text, Diagnostics& diagnostics) {
    // "Datas/qark_shop" gives "qark_shop"; an extension would be dropped.
    const std::string name = std::filesystem::path(file).stem().string();
    GameTables tables;
    bool known = false;
    bool ok = false;
    tables.each([&](auto& table) {
        if (table.name == name) {
            // Set before reading, so a known but unreadable table gets only the reader's message,
            // and `text` stays unchanged.
            known = true;
            ok = readBuiltFile(file, table, diagnostics);
            if (ok) {
                text = printTable(table);
            }
        }
    });
    if (!known) {
        diagnostics.error(file, "not a table of the game (its file name names the table)");
    }
    return ok;
}
