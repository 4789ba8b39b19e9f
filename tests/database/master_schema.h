#pragma once

#include <string>
#include <vector>

// The layout every master database file must have, in the terms of the original engine: for each
// table its columns with their types and sizes and its indexes. A type is "Text" (any size,
// empty text allowed), "Text(n)", "TextNZ(n)" (empty text refused), "Memo", "Boolean", "Byte",
// "Integer" (16-bit), "Long", "Double", "Counter", "Date", or "" where the column's type is ours to
// choose.
namespace strovel::test::schema {

struct Column {
    std::string name;
    const char* type;
};

struct Index {
    const char* name;
    const char* columns; // comma-separated, in key order
    bool unique;
    bool primary;
};

struct Table {
    const char* name;
    std::vector<Column> columns;
    std::vector<Index> indexes;
};

struct File {
    const char* source;   // data/<source>.sql
    const char* fileName; // the master file it builds
    std::vector<Table> tables;
};

// All five master files.
const std::vector<File>& MasterFiles();

} // namespace strovel::test::schema
