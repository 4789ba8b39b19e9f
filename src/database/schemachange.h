#pragma once

// The building blocks of the database conversions (module modConvert): a numbered backup copy of a
// file, and schema changes that first look whether there is anything to do, so that a conversion
// step can run again on a file that already has its change. None raises: each reports its own
// failure through the error reporter and returns its failure result. Names of tables and fields are
// compared exactly (letter case counts) with the names the table definitions report.

#include <QString>

#include "platform/dao/dao.h"

namespace strovel {

// AddField's type code for an AutoNumber: a Long field with the auto-increment attribute.
inline constexpr int kAutoNumberFieldType = 16;
// AddField's type code for a Text field of a given size.
inline constexpr int kTextFieldType = 10;

// The name of the n-th backup of a file (0 to 999): the file name up to its first ".", three
// digits, "_", the extension (the text after a "." within the path's last four characters) and
// ".bak": TsanUser.mdb gives TsanUser000_mdb.bak.
QString BackupFileName(const QString& path, int number);

// Copies a closed database file to the first free backup name beside it and returns that name
// without folder; "" when all 1000 names are taken (nothing is copied) or on error.
QString MakeBackup(const QString& path);

// Creates a table holding the one field "Dummy" (Text 2); False when a table of that name exists.
bool AddTable(dao::Database& db, const QString& table);

// Appends a field: type code 10 is Text of the size with the allow-zero-length setting, 16 an
// AutoNumber (Long, auto-increment, whatever the attributes), any other code that DAO type.
// False when the table already has a field of exactly that name.
bool AddField(dao::Database& db, const QString& table, const QString& field, int type, int size,
              bool allowZeroLength = true, int attributes = 0);

// Renames the first field of the old name; False when there is none (reported only with the flag).
bool ModifyFieldName(dao::Database& db, const QString& table, const QString& oldName, const QString& newName,
                     bool report = true);

// Deletes the field; False without a message when there is none.
bool DeleteField(dao::Database& db, const QString& table, const QString& field);

} // namespace strovel
