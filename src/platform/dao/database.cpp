#include "platform/dao/database.h"

#include <QRegularExpression>
#include <sqlite3.h>

#include "platform/dao/cursor.h"
#include "platform/dao/engine.h"
#include "platform/dao/errors.h"
#include "platform/dao/recordset.h"
#include "platform/dao/sqltranslate.h"

namespace strovel::dao {

using detail::Statement;
using detail::WorkspaceImpl;

namespace {

// Releases the files an IN clause attached once the statement is done (or its transaction is).
struct StatementFiles {
    WorkspaceImpl& ws;
    ~StatementFiles() { ws.ReleaseStatementFiles(); }
};

// The declared type a column made by SELECT ... INTO takes: the source's stored type, an AutoNumber
// becoming a plain Long as the original engine makes it.
QString MadeType(const char* declared) {
    const QString type = QString::fromUtf8(declared ? declared : "").trimmed();
    const QString upper = type.toUpper();
    if (upper == "INTEGER" || upper == "COUNTER") return "LONG";
    if (upper.startsWith("TEXT") || upper.startsWith("LONGTEXT")) return type + " COLLATE NOCASE";
    return type;
}

// Whether the statement changes the file of that schema: a schema statement always does, a row statement
// unless it writes into another file named by an IN clause.
bool ChangesFile(const TranslatedSql& translated, const QString& schema) {
    if (translated.selectInto) return translated.intoSchema == schema;
    switch (translated.kind) {
    case TranslatedSql::Select:
        return false;
    case TranslatedSql::Other:
        return true;
    default:
        return translated.targetSchema.isEmpty() || translated.targetSchema == schema;
    }
}

} // namespace

detail::DatabaseImpl& Database::Open() const {
    if (!impl_) Raise(errObjectClosed);
    impl_->CheckOpen();
    return *impl_;
}

detail::DatabaseImpl& Database::Writable() const {
    detail::DatabaseImpl& db = Open();
    // A read-only handle may share the attachment of a writable one (the file was already open in the
    // workspace), so the handle itself refuses the change.
    if (db.readOnly) Raise(errReadOnly);
    return db;
}

bool Database::IsOpen() const {
    return impl_ && impl_->open;
}

QString Database::Name() const {
    return impl_ ? impl_->path : QString();
}

bool Database::ReadOnly() const {
    return impl_ && impl_->readOnly;
}

void Database::Close() {
    if (!impl_ || !impl_->open) return;
    impl_->open = false;
    impl_->ws->Release(impl_->schema);
}

long Database::Execute(const QString& sql, const QVariantList& params, int options) {
    detail::DatabaseImpl& db = Open();
    WorkspaceImpl& ws = *db.ws;
    StatementFiles files{ws};
    TranslatedSql translated = TranslateSql(
        sql, params, TranslateContext{db.schema, [&](const QString& path) { return ws.AttachForStatement(path); }});
    if (translated.kind == TranslatedSql::Select && !translated.selectInto) Raise(errSelectQuery);
    if (db.readOnly && ChangesFile(translated, db.schema)) Raise(errReadOnly); // see Writable()
    if (translated.kind == TranslatedSql::Other)
        ws.PrepareSchemaChange();
    else if (translated.kind != TranslatedSql::Delete && !translated.targetTable.isEmpty())
        ws.EnsureTextChecks(translated.targetSchema, translated.targetTable);
    QString text = translated.sql;
    if (translated.selectInto) {
        if (ws.HasTable(translated.intoSchema, translated.intoTable)) Raise(errTableExists, translated.intoTable);
        QStringList columns;
        {
            Statement probe(ws.db(), text);
            for (int i = 0; i < sqlite3_column_count(probe.get()); ++i)
                columns << QuoteName(QString::fromUtf8(sqlite3_column_name(probe.get(), i))) + " " +
                               MadeType(sqlite3_column_decltype(probe.get(), i));
        }
        const QString target = translated.intoSchema + "." + QuoteName(translated.intoTable);
        ws.Exec("CREATE TABLE " + target + " (" + columns.join(", ") + ")");
        ws.SchemaChanged();
        text = "INSERT INTO " + target + " " + text;
    }
    const bool writesRows =
        translated.selectInto || translated.kind == TranslatedSql::Insert || translated.kind == TranslatedSql::Update;
    if (writesRows && !(options & dbFailOnError)) {
        // Without the option, rows that a key or a required field refuses are left out, as the original did.
        static const QRegularExpression verb("^\\s*(INSERT|UPDATE)\\b", QRegularExpression::CaseInsensitiveOption);
        text.replace(verb, "\\1 OR IGNORE");
    }
    Statement statement(ws.db(), text);
    statement.Bind(translated.params);
    while (statement.Step()) {
    }
    ws.NoteChange();
    if (translated.kind == TranslatedSql::Other) {
        ws.SchemaChanged();
        return 0;
    }
    return sqlite3_changes(ws.db());
}

long Database::SetEveryRow(const QString& table, const std::vector<std::pair<QString, QVariant>>& values) {
    detail::DatabaseImpl& db = Writable();
    WorkspaceImpl& ws = *db.ws;
    if (!ws.HasTable(db.schema, table)) Raise(errTableNotFound, table);
    const TableInfo& info = ws.Table(db.schema, table);
    QStringList assignments;
    QVariantList stored;
    for (const auto& [name, value] : values) {
        const int c = info.FindColumn(name);
        if (c < 0) Raise(errItemNotFound, name);
        const ColumnInfo& column = info.columns[c];
        if (column.autoIncrement) Raise(errFieldNotUpdatable);
        stored << ToStored(column, value);
        if (stored.back().isNull() && column.required) Raise(errRequired, column.name);
        assignments << QuoteName(column.name) + " = ?";
    }
    if (assignments.isEmpty()) return 0;
    // The values are checked here, so the statement skips the per-row text checks; checks that other statements
    // installed still run and pass.
    Statement update(ws.db(), "UPDATE " + db.schema + "." + QuoteName(info.name) + " SET " + assignments.join(", "));
    update.Bind(stored);
    update.Step();
    ws.NoteChange();
    return sqlite3_changes(ws.db());
}

Recordset Database::OpenRecordset(const QString& source, int type, int options, const QVariantList& params) {
    Open();
    return Recordset(detail::Cursor::Open(impl_, source, type, options, params));
}

QStringList Database::TableNames() const {
    detail::DatabaseImpl& db = Open();
    return db.ws->TableNames(db.schema);
}

bool Database::HasTable(const QString& name) const {
    detail::DatabaseImpl& db = Open();
    return db.ws->HasTable(db.schema, name);
}

} // namespace strovel::dao
