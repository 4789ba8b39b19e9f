/*
 * Makes SQLite itself refuse text that is too long or empty for a Text column, through temporary
 * triggers built once per table. EnsureTextChecks derives them from the column definitions and
 * records its work in textChecks_ and checkedTables_. DropTextChecks clears both, so the next
 * EnsureTextChecks call builds the triggers anew. PrepareSchemaChange stops the readers before
 * dropping them.
 */
#include <sqlite3.h>

#include "platform/dao/engine.h"
#include "platform/dao/errors.h"
#include "platform/dao/sqltranslate.h"

namespace strovel::dao::detail {

void WorkspaceImpl::PrepareSchemaChange() {
    StopReaders();
    DropTextChecks();
}

void WorkspaceImpl::DropTextChecks() {
    for (const QString& name : textChecks_)
        sqlite3_exec(db_, ("DROP TRIGGER IF EXISTS temp." + QuoteName(name)).toUtf8().constData(), nullptr, nullptr,
                     nullptr);
    textChecks_.clear();
    checkedTables_.clear();
}

void WorkspaceImpl::EnsureTextChecks(const QString& schema, const QString& table) {
    const QString key = schema + '\x1f' + table.toLower();
    if (checkedTables_.contains(key) || !HasTable(schema, table)) return;
    const TableInfo& info = Table(schema, table);
    QStringList tooLong, empty;
    for (const ColumnInfo& column : info.columns) {
        if (column.type != dbText) continue;
        const QString value = "NEW." + QuoteName(column.name);
        // length() of NULL is NULL, so the comparison is not true and a NULL passes.
        if (column.size > 0) tooLong << QString("length(%1) > %2").arg(value).arg(column.size);
        if (!column.allowZeroLength) {
            QString name = column.name;
            empty << QString("SELECT RAISE(ABORT, 'strovel:%1:%2') WHERE %3 = '';")
                         .arg(errZeroLength)
                         .arg(name.replace('\'', "''"), value);
        }
    }
    // Recorded even when no check is needed, so that such a table is not examined again; an absent
    // table has returned earlier, unrecorded, and can be picked up once it exists.
    checkedTables_.insert(key);
    if (tooLong.isEmpty() && empty.isEmpty()) return;
    QString body;
    if (!tooLong.isEmpty())
        body += QString("SELECT RAISE(ABORT, 'strovel:%1:') WHERE %2;").arg(errFieldTooSmall).arg(tooLong.join(" OR "));
    body += empty.join(QString());
    for (const char* event : {"INSERT", "UPDATE"}) {
        const QString name = QString("strovel_text_check_%1").arg(nextCheck_++);
        Exec(QString("CREATE TEMP TRIGGER %1 BEFORE %2 ON %3.%4 BEGIN %5 END")
                 .arg(QuoteName(name), event, schema, QuoteName(info.name), body));
        textChecks_ << name;
    }
}

} // namespace strovel::dao::detail
