/*
 * Failures leave this code as a StrovelError carrying an engine error number, its English text and
 * one common source name. A caller that knows the number uses Raise, which picks a text template
 * and puts the argument into it. A failed SQLite call goes to RaiseSqlite, which reads the result
 * code and the connection's message, chooses the matching number and hands over to Raise. What has
 * no match is thrown as errEngine in SQLite's own words. Neither function returns, so callers need
 * no code after the call.
 */
#include "platform/dao/errors.h"

#include <sqlite3.h>

namespace strovel::dao {
namespace {

const char* const kSource = "DAO.Database";

// A number without a case, which a cast from a long can produce, falls to the bare %1 at the end,
// so the argument becomes the whole message.
QString TextOf(ErrorNumber number) {
    switch (number) {
    case errNoCurrentRecord:
        return "No current record.";
    case errDuplicateKey:
        return "The changes you requested to the table were not successful because they would create duplicate "
               "values in the index, primary key, or relationship. Change the data in the field or fields that "
               "contain duplicate data, remove the index, or redefine the index to permit duplicate entries and "
               "try again.";
    case errFileNotFound:
        return "Could not find file '%1'.";
    case errUpdateWithoutEdit:
        return "Update or CancelUpdate without AddNew or Edit.";
    case errReadOnly:
        return "Cannot update. Database or object is read-only.";
    case errNoTransaction:
        return "You tried to commit or rollback a transaction without first beginning a transaction.";
    case errFileInUse:
        return "Could not use '%1'; file already in use.";
    case errCorrupt:
        return "Cannot open database '%1'. It may not be a database that your application recognizes, or the "
               "file may be corrupt.";
    case errTableExists:
        return "Table '%1' already exists.";
    case errNoCurrentIndex:
        return "Operation invalid without a current index.";
    case errTooFewParameters:
        return "Too few parameters. Expected 1. (%1)";
    case errSyntax:
        return "Syntax error in query expression '%1'.";
    case errTableNotFound:
        return "The database engine cannot find the input table or query '%1'. Make sure it exists and that its "
               "name is spelled correctly.";
    case errFieldTooSmall:
        return "The field is too small to accept the amount of data you attempted to add. Try inserting or pasting "
               "less data.";
    case errFieldNotUpdatable:
        return "Field cannot be updated.";
    case errRecordDeleted:
        return "Record is deleted.";
    case errFieldDefinedTwice:
        return "Cannot define field more than once.";
    case errLocked:
        return "Could not update; currently locked.";
    case errNotSupported:
        return "Operation is not supported for this type of object.";
    case errItemNotFound:
        return "Item not found in this collection.";
    case errFieldInIndex:
        return "Cannot delete a field that is part of an index or is needed by the system.";
    case errPrimaryKeyExists:
        return "Primary key already exists.";
    case errRequired:
        return "The field '%1' cannot contain a Null value because the Required property for this field is set to "
               "True. Enter a value in this field.";
    case errZeroLength:
        return "Field '%1' cannot be a zero-length string.";
    case errNotADatabase:
        return "Unrecognized database format '%1'.";
    case errOverflow:
        return "Numeric field overflow.";
    case errIndexExists:
        return "Table already has an index named '%1'.";
    case errNoFields:
        return "No field defined--cannot append TableDef or Index.";
    case errSelectQuery:
        return "Cannot execute a select query.";
    case errNotAnIndex:
        return "'%1' is not an index in this table.";
    case errBadBookmark:
        return "Not a valid bookmark.";
    case errDatabaseExists:
        return "Database already exists.";
    case errObjectClosed:
        return "Object invalid or no longer set.";
    case errConversion:
        return "Data type conversion error.";
    case errEngine:
        return "%1";
    }
    return "%1";
}

// Cuts out what stands between the first occurrence of in and the next after. Without in the
// result is empty; without a closing after it runs to the end of the text.
QString Quoted(const QString& text, const QString& in, const QString& after) {
    const int start = text.indexOf(in);
    if (start < 0) return QString();
    const int from = start + in.size();
    const int end = text.indexOf(after, from);
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

} // namespace

void Raise(ErrorNumber number, const QString& arg) {
    QString text = TextOf(number);
    // Templates without a place for the argument are left alone, since QString::arg warns when it
    // finds no marker; arg is then dropped.
    if (text.contains("%1")) text = text.arg(arg);
    throw StrovelError(number, text, kSource);
}

void RaiseSqlite(sqlite3* db, int rc, const QString& context) {
    // Both the message and the extended code describe the latest call on the connection, so this
    // has to run before db is used again, for instance by a rollback.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    // Tested before the result code, which for such a message would lead to a less exact error.
    // "strovel:3315:City" gives number 3315 and argument City; taking everything from section 2 on
    // keeps colons inside the argument.
    if (message.startsWith("strovel:")) // raised by the layer's own checks: "strovel:number:argument"
        Raise(static_cast<ErrorNumber>(message.section(':', 1, 1).toLong()), message.section(':', 2));
    // The low byte is the primary code, so extended codes land in the same case: 2067 (unique
    // constraint) & 255 is 19, SQLITE_CONSTRAINT.
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        // "NOT NULL constraint failed: Orders.City" yields City, the part after the last point.
        // Constraint kinds not named here, such as CHECK, leave the switch and keep SQLite's
        // message.
        if (extended == SQLITE_CONSTRAINT_NOTNULL) Raise(errRequired, message.section('.', -1));
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY) Raise(errDuplicateKey);
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        Raise(errLocked);
    case SQLITE_READONLY:
        Raise(errReadOnly);
    case SQLITE_CORRUPT:
        Raise(errCorrupt, context);
    case SQLITE_NOTADB:
        Raise(errNotADatabase, context);
    case SQLITE_CANTOPEN:
        Raise(errFileNotFound, context);
    case SQLITE_ERROR:
        // The first cut drops a schema prefix, the second the words before the name when there is
        // no prefix: "no such table: Orders" gives Orders.
        if (message.startsWith("no such table:")) Raise(errTableNotFound, message.section('.', -1).section(' ', -1));
        // SQLite's unknown column is reported as a missing parameter, with the name after the 15
        // characters of the prefix as its argument.
        if (message.startsWith("no such column:")) Raise(errTooFewParameters, message.mid(15).trimmed());
        if (message.contains("syntax error"))
            Raise(errSyntax, context.isEmpty() ? Quoted(message, "\"", "\"") : context);
        // The name may be quoted in the message as it was in the statement, so the quotes are
        // taken off.
        if (message.contains("already exists") && message.startsWith("table"))
            Raise(errTableExists, Quoted(message, "table ", " already").remove('"'));
        break;
    default:
        break;
    }
    throw StrovelError(errEngine, message, kSource);
}

} // namespace strovel::dao
