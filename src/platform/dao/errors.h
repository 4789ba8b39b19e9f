#pragma once

#include <QString>

#include "platform/error.h"

struct sqlite3;

namespace strovel::dao {

// Error numbers the database layer raises, with the engine's own numbering so that callers and the
// error reporter can tell them apart as they always did.
enum ErrorNumber : long {
    errNoCurrentRecord = 3021,
    errDuplicateKey = 3022,
    errFileNotFound = 3024,
    errUpdateWithoutEdit = 3020,
    errReadOnly = 3027,
    errNoTransaction = 3034,
    errFileInUse = 3045,
    errCorrupt = 3049,
    errTableExists = 3010,
    errNoCurrentIndex = 3019,
    errTooFewParameters = 3061,
    errSyntax = 3075,
    errTableNotFound = 3078,
    errFieldTooSmall = 3163,
    errFieldNotUpdatable = 3164,
    errRecordDeleted = 3167,
    errFieldDefinedTwice = 3191,
    errLocked = 3218,
    errNotSupported = 3251,
    errItemNotFound = 3265,
    errFieldInIndex = 3280,
    errPrimaryKeyExists = 3283,
    errRequired = 3314,
    errZeroLength = 3315,
    errNotADatabase = 3343,
    errOverflow = 3349,
    errIndexExists = 3375,
    errNotAnIndex = 3800,
    errSelectQuery = 3065,
    errNoFields = 3264,
    errBadBookmark = 3159,
    errDatabaseExists = 3204,
    errObjectClosed = 3420,
    errConversion = 3421,
    errEngine = 3000,
};

// Throws StrovelError with the number and the engine's text for it; %1 in the text takes arg.
[[noreturn]] void Raise(ErrorNumber number, const QString& arg = QString());

// Turns a failed SQLite call into the engine error that says the same thing.
[[noreturn]] void RaiseSqlite(sqlite3* db, int rc, const QString& context = QString());

} // namespace strovel::dao
