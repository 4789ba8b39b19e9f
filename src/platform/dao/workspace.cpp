/*
 * Runs SQLite for the data layer: one connection per workspace, with every opened file attached
 * under a generated schema name, so a single transaction covers them all. Attach and Release count
 * the users of each file, and a file whose count reaches zero inside a transaction is detached
 * only when the outermost level ends. Transactions nest through savepoints, and transactionLevel
 * decides which SQL each step runs and when leftover files go. Row writes and wider changes move
 * dataVersion forward, which lets callers refresh cached rows selectively. Table layouts are read
 * once from SQLite's own catalogue and then kept per schema and table name.
 */
#include "platform/dao/workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>
#include <sqlite3.h>

#include "platform/dao/database.h"
#include "platform/dao/engine.h"
#include "platform/dao/errors.h"
#include "platform/dao/sqlfunctions.h"
#include "platform/dao/sqltranslate.h"

namespace strovel::dao {
namespace detail {

// How long a statement waits for another program's lock before it gives up with an error.
constexpr int kBusyTimeoutMs = 1000;

// Only the first statement of the text is compiled, because no tail pointer is taken; text holding
// several statements has to go through Exec. A failed prepare cleans up here, since a constructor
// that throws never reaches its destructor.
Statement::Statement(sqlite3* db, const QString& sql) : db_(db) {
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), text.size(), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        RaiseSqlite(db, rc);
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

// The source is left with a null statement, and finalizing null does nothing, so exactly one of
// the two objects ends the statement.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this test, assigning an object to itself would finalize the statement it is about to
    // keep.
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

// SQLite numbers parameters from 1, and value i goes to parameter first + i: two values with first
// = 3 fill parameters 3 and 4.
void Statement::Bind(const QVariantList& values, int first) {
    for (int i = 0; i < values.size(); ++i)
        BindValue(stmt_, first + i, values[i]);
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The reset ends the failed statement before the error is thrown, so it does not stay active
    // on the connection while the caller handles the error.
    sqlite3_reset(stmt_);
    RaiseSqlite(db_, rc);
}

void Statement::Reset() {
    if (stmt_) {
        sqlite3_reset(stmt_);
        // A reset alone keeps the old values; clearing sets every parameter back to NULL, so a
        // later run cannot pick up a value from the previous one.
        sqlite3_clear_bindings(stmt_);
    }
}

WorkspaceImpl::WorkspaceImpl(const QString& workspaceName) : name(workspaceName) {
    // The main database is a small scratch file of our own: every real file is attached beside it, so one
    // transaction spans them all and SQLite commits them atomically through its super-journal.
    scratchPath_ = QDir::temp().filePath("strovel-ws-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".db");
    // A workspace is used by one thread at a time (the layer holds no locks of its own), so the connection
    // takes none either: otherwise every value read from a row would take and release one.
    const int rc = sqlite3_open_v2(scratchPath_.toUtf8().constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it must be closed.
        // The error is then raised without a connection, from the code and the path alone.
        sqlite3_close(db_);
        db_ = nullptr;
        RaiseSqlite(nullptr, rc, scratchPath_);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    // SQLite lowers this to the limit it was built with if that is smaller, so 125 is a request
    // rather than a guarantee.
    sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, 125);
    RegisterSqlFunctions(db_);
    // The atomic commit across files needs a rollback journal on the main database; with WAL, each
    // file would commit on its own.
    Exec("PRAGMA main.journal_mode=DELETE");
}

WorkspaceImpl::~WorkspaceImpl() {
    // Unlike sqlite3_close, this form accepts statements that are not yet finalized; the
    // connection is then freed when the last of them goes.
    sqlite3_close_v2(db_);
    QFile::remove(scratchPath_);
}

void WorkspaceImpl::Exec(const QString& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The message is freed before the check because raising the error would skip any later
    // clean-up.
    sqlite3_free(error);
    if (rc != SQLITE_OK) RaiseSqlite(db_, rc);
}

QString WorkspaceImpl::Attach(const QString& path, bool readOnly, bool exclusive) {
    const QFileInfo info(path);
    // The canonical path resolves links and relative parts, so two spellings of one file share one
    // entry and one attachment. It is empty for a path that does not exist.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !info.isFile()) Raise(errFileNotFound, path);
    auto found = files_.find(canonical);
    if (found != files_.end()) {
        // Exclusive use is refused even when the other user of the file is this same workspace.
        if (exclusive) Raise(errFileInUse, path);
        ++found->second.refs;
        // A file waiting to be detached at the end of the transaction is taken back into use under
        // its old schema name.
        found->second.pendingDetach = false;
        return found->second.schema;
    }
    if (info.size() == 0)
        Raise(errNotADatabase, path); // SQLite would take an empty file for a new database and write it

    const QString schema = QString("d%1").arg(nextSchema_++);
    // Encoding keeps characters such as ? and # from being read as URI syntax: /data/a?b.db opened
    // read-only becomes file:/data/a%3Fb.db?mode=ro. Neither mode creates a file that is missing.
    const QString uri =
        "file:" + QString::fromUtf8(QUrl::toPercentEncoding(canonical, "/")) + (readOnly ? "?mode=ro" : "?mode=rw");
    {
        Statement attach(db_, "ATTACH DATABASE ? AS " + schema);
        attach.Bind({uri});
        try {
            attach.Step();
        } catch (const StrovelError& e) {
            if (e.number() == errNotADatabase || e.number() == errCorrupt)
                Raise(static_cast<ErrorNumber>(e.number()), path);
            // A lock is reported as a file in use; whatever else stopped the attach is reported as
            // a file not found.
            Raise(e.number() == errLocked ? errFileInUse : errFileNotFound, path);
        }
    }
    try {
        // In this mode the connection keeps the locks it takes, so the read made by the probe
        // below leaves the file locked against writers for as long as it is attached.
        if (exclusive) Exec("PRAGMA " + schema + ".locking_mode=EXCLUSIVE");
        // Up to 64 MiB of a file's pages stay in memory (taken only as they are read): a transaction that rewrites
        // a large table, as converting a project of many events does, then writes each page once instead of
        // spilling it to the file and reading it back.
        Exec("PRAGMA " + schema + ".cache_size=-65536");
        Statement probe(db_, "SELECT count(*) FROM " + schema + ".sqlite_master");
        probe.Step();
    } catch (const StrovelError& e) {
        // The result is ignored on purpose, so that the error being handled is the one reported.
        // Unwinding has already finalized the probe, which could otherwise hold the schema in use.
        sqlite3_exec(db_, ("DETACH DATABASE " + schema).toUtf8().constData(), nullptr, nullptr, nullptr);
        if (e.number() == errLocked) Raise(errFileInUse, path);
        if (e.number() == errNotADatabase || e.number() == errCorrupt)
            Raise(static_cast<ErrorNumber>(e.number()), path);
        throw;
    }
    // A WAL file would fall outside the atomic commit across files, so it is turned back to a
    // rollback journal. SQLite cannot leave WAL mode inside a transaction, hence the level test.
    if (!readOnly && transactionLevel == 0) {
        Statement mode(db_, "PRAGMA " + schema + ".journal_mode");
        if (mode.Step() &&
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0))) == "wal") {
            // The query must be finished before the mode changes, since a statement still reading
            // the file can block the switch.
            mode.Reset();
            Exec("PRAGMA " + schema + ".journal_mode=DELETE");
        }
    }
    // The entry is made last, so a failed attach leaves nothing behind in files_.
    files_[canonical] = Attachment{schema, 1, readOnly, false};
    return schema;
}

// Gives back one use of a file; with two users the first call only lowers the count to 1. An
// unknown schema is ignored. The loop has to end after Detach, which may erase the very entry it
// stands on.
void WorkspaceImpl::Release(const QString& schema) {
    for (auto& [canonical, file] : files_) {
        if (file.schema != schema) continue;
        if (--file.refs > 0) return;
        if (transactionLevel > 0) {
            file.pendingDetach = true; // a file in an open transaction leaves with its end
            return;
        }
        Detach(canonical);
        return;
    }
}

void WorkspaceImpl::Detach(const QString& canonical) {
    const QString schema = files_[canonical].schema;
    PrepareSchemaChange();
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, ("DETACH DATABASE " + schema).toUtf8().constData(), nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK) {
        // SQLite refuses to detach a file that is still in use. The entry then stays with no
        // users, and either DetachPending tries again or a new Attach revives it.
        files_[canonical].pendingDetach = true;
        return;
    }
    files_.erase(canonical);
    SchemaChanged();
}

void WorkspaceImpl::DetachPending() {
    // The paths are collected first because Detach erases from files_, which would upset a loop
    // over it.
    QStringList pending;
    for (const auto& [canonical, file] : files_)
        if (file.pendingDetach && file.refs <= 0) pending << canonical;
    for (const QString& canonical : pending)
        Detach(canonical);
}

// A file already in use is lent out without counting a new user. Otherwise the attachment is noted
// in statementFiles_, so that ReleaseStatementFiles gives back exactly the uses taken here.
QString WorkspaceImpl::AttachForStatement(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    auto found = files_.find(canonical);
    if (found != files_.end() && found->second.refs > 0) return found->second.schema;
    const QString schema = Attach(path, false, false);
    statementFiles_ << schema;
    return schema;
}

void WorkspaceImpl::ReleaseStatementFiles() {
    // Inside a transaction the files stay attached; CommitTrans and Rollback call this again once
    // the level is back at 0.
    if (transactionLevel > 0) return;
    const QStringList files = statementFiles_;
    statementFiles_.clear();
    for (const QString& schema : files)
        Release(schema);
}

void WorkspaceImpl::StopReaders() {
    // The loop runs over a copy, so a reader that leaves readers_ while being stopped does not
    // break it.
    const std::set<OpenReader*> readers = readers_;
    for (OpenReader* reader : readers)
        reader->StopReading();
}

void WorkspaceImpl::BeginTrans() {
    // Two nested calls run BEGIN and then SAVEPOINT s1, leaving the level at 2. The matching
    // commits run RELEASE s1 and then COMMIT, which is why those use the level minus one.
    Exec(transactionLevel == 0 ? QString("BEGIN") : QString("SAVEPOINT s%1").arg(transactionLevel));
    ++transactionLevel;
}

void WorkspaceImpl::CommitTrans() {
    if (transactionLevel == 0) Raise(errNoTransaction);
    Exec(transactionLevel == 1 ? QString("COMMIT") : QString("RELEASE s%1").arg(transactionLevel - 1));
    // The level drops only after the SQL succeeded, so a COMMIT that fails on a lock leaves the
    // transaction open and can be tried again.
    --transactionLevel;
    if (transactionLevel == 0) {
        ReleaseStatementFiles();
        DetachPending();
    }
}

void WorkspaceImpl::Rollback() {
    if (transactionLevel == 0) Raise(errNoTransaction);
    // Readers stop first because a rollback can make statements that are still reading fail on
    // their next step.
    StopReaders();
    // ROLLBACK TO undoes the work but leaves the savepoint in place, so a RELEASE must follow to
    // remove it.
    if (transactionLevel == 1)
        Exec("ROLLBACK");
    else
        Exec(QString("ROLLBACK TO s%1; RELEASE s%1").arg(transactionLevel - 1));
    --transactionLevel;
    // The rollback may have undone any row or table change, so both the row log and the cached
    // table layouts are given up.
    NoteChange();
    SchemaChanged();
    DropTextChecks(); // checks made inside the transaction are gone with it
    if (transactionLevel == 0) {
        ReleaseStatementFiles();
        DetachPending();
    }
}

void WorkspaceImpl::NoteRowWrite(const QString& table, qint64 id) {
    // Enough for the writes between two reads of a screen or a walk; past that, cached rows are read anew.
    constexpr size_t kRowWritesKept = 64;
    rowWrites_.push_back({++dataVersion, table, id});
    if (rowWrites_.size() > kRowWritesKept) {
        // The version of the dropped write becomes the oldest one that can still be answered.
        // Starting empty at version 0, the 65th write drops version 1: a caller at 1 still gets
        // writes 2 to 65, a caller at 0 must read everything.
        rowWritesFrom_ = rowWrites_.front().version;
        rowWrites_.pop_front();
    }
}

// Records a change that cannot be named row by row. From version 10 both counters go to 11, so
// callers at 10 are told to read anew, while those at 11 have missed nothing.
void WorkspaceImpl::NoteChange() {
    rowWrites_.clear();
    rowWritesFrom_ = ++dataVersion;
}

// Adds the ids written after the given version to ids, newest first and with repeats, without
// clearing it. False means the log no longer reaches back that far and ids tells nothing.
bool WorkspaceImpl::RowWritesSince(quint64 version, const QString& table, std::vector<qint64>& ids) const {
    if (version < rowWritesFrom_) return false;
    for (auto write = rowWrites_.rbegin(); write != rowWrites_.rend() && write->version > version; ++write)
        if (write->table.compare(table, Qt::CaseInsensitive) == 0) ids.push_back(write->id);
    return true;
}

bool WorkspaceImpl::HasTable(const QString& schema, const QString& table) {
    Statement find(db_, "SELECT 1 FROM " + schema + ".sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
    find.Bind({table});
    return find.Step();
}

QStringList WorkspaceImpl::TableNames(const QString& schema) {
    // A LIKE pattern would take the underscore for any character, so the prefix is compared as
    // plain text.
    Statement list(db_, "SELECT name FROM " + schema +
                            ".sqlite_master WHERE type='table' AND substr(name,1,7)<>'sqlite_' ORDER BY rowid");
    QStringList names;
    while (list.Step())
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0)));
    return names;
}

const TableInfo& WorkspaceImpl::Table(const QString& schema, const QString& table) {
    // The separator keeps schema and table apart in the key, and lower case lets Tasks and TASKS
    // share one entry. A table that is not found throws before anything is cached.
    const QString key = schema + '\x1f' + table.toLower();
    auto found = tables_.find(key);
    if (found == tables_.end()) found = tables_.insert(key, ReadTable(schema, table));
    return found.value();
}

TableInfo WorkspaceImpl::ReadTable(const QString& schema, const QString& table) {
    auto text = [](sqlite3_stmt* stmt, int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
    };
    TableInfo info;
    {
        Statement find(db_,
                       "SELECT name FROM " + schema + ".sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
        find.Bind({table});
        if (!find.Step()) Raise(errTableNotFound, table);
        // The stored spelling replaces the caller's for the catalogue queries below.
        info.name = text(find.get(), 0);
    }
    std::vector<std::pair<int, QString>> keyColumns;
    {
        Statement columns(db_, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?, ?)");
        columns.Bind({info.name, schema});
        while (columns.Step()) {
            ColumnInfo column;
            column.name = text(columns.get(), 0);
            const QString declared = text(columns.get(), 1);
            ParseDeclaredType(declared, column);
            column.required = sqlite3_column_int(columns.get(), 2) != 0;
            // The default is kept as SQL text, so DEFAULT 'x' arrives with its quotes; SQL NULL
            // here means that no default was declared.
            if (sqlite3_column_type(columns.get(), 3) != SQLITE_NULL) column.defaultSql = text(columns.get(), 3);
            // This is the column's place in the primary key, counted from 1, or 0 when it is not
            // part of the key.
            const int pk = sqlite3_column_int(columns.get(), 4);
            if (pk > 0) keyColumns.emplace_back(pk, column.name);
            // SQLite makes a key column the rowid only when its type is spelled INTEGER; INT does
            // not count.
            if (pk > 0 && declared.compare("INTEGER", Qt::CaseInsensitive) == 0) {
                column.rowidAlias = true;
                column.autoIncrement = true;
            }
            info.columns.push_back(column);
        }
    }
    if (keyColumns.size() > 1)
        for (ColumnInfo& column : info.columns)
            if (column.rowidAlias)
                column.rowidAlias = column.autoIncrement = false; // only a one-column key is the rowid
    if (!keyColumns.empty()) {
        // Sorts by place in the key, not by column order: for columns a, b and PRIMARY KEY (b, a)
        // the pairs (2, a) and (1, b) give b, a.
        std::sort(keyColumns.begin(), keyColumns.end());
        // The entry is built by hand because SQLite lists no index for a rowid key. Keys that do
        // have one are skipped below by their origin, so the primary key appears once.
        IndexInfo primary{"PrimaryKey", QString(), {}, true, true};
        for (const auto& [order, name] : keyColumns)
            primary.fields << name;
        info.indexes.push_back(primary);
    }
    Statement indexes(db_, "SELECT name, \"unique\", origin FROM pragma_index_list(?, ?) ORDER BY seq DESC");
    indexes.Bind({info.name, schema});
    while (indexes.Step()) {
        const QString sqlName = text(indexes.get(), 0);
        if (text(indexes.get(), 2) == "pk") continue;
        IndexInfo index;
        index.sqlName = sqlName;
        // The part after the first bar is the name shown: T|ByDate gives ByDate, and a name
        // without a bar is used whole.
        index.name = sqlName.contains('|') ? sqlName.section('|', 1) : sqlName;
        index.unique = sqlite3_column_int(indexes.get(), 1) != 0;
        Statement fields(db_, "SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno");
        fields.Bind({sqlName, schema});
        while (fields.Step())
            index.fields << text(fields.get(), 0);
        info.indexes.push_back(index);
    }
    return info;
}

void DatabaseImpl::CheckOpen() const {
    if (!open) Raise(errObjectClosed);
}

} // namespace detail

Workspace::Workspace(const QString& name) : impl_(std::make_shared<detail::WorkspaceImpl>(name)) {}

QString Workspace::Name() const {
    return impl_ ? impl_->name : QString();
}

Database Workspace::OpenDatabase(const QString& path, bool exclusive, bool readOnly) {
    if (!impl_) Raise(errObjectClosed);
    auto db = std::make_shared<detail::DatabaseImpl>();
    db->ws = impl_;
    db->path = path;
    db->readOnly = readOnly;
    // Attach throws on failure, before the database is marked open or a handle to it is returned.
    db->schema = impl_->Attach(path, readOnly, exclusive);
    db->open = true;
    return Database(db);
}

Database Workspace::CreateDatabase(const QString& path) {
    if (!impl_) Raise(errObjectClosed);
    if (QFileInfo::exists(path)) Raise(errDatabaseExists);
    sqlite3* db = nullptr;
    // A separate connection makes the file, and it is closed before OpenDatabase attaches it. The
    // statements run on it make SQLite write the first page; Attach would refuse a file of 0
    // bytes.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA user_version=0; VACUUM;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK) Raise(errFileNotFound, path);
    return OpenDatabase(path);
}

void Workspace::BeginTrans() {
    impl_->BeginTrans();
}

void Workspace::CommitTrans() {
    impl_->CommitTrans();
}

void Workspace::Rollback() {
    impl_->Rollback();
}

int Workspace::TransactionLevel() const {
    return impl_ ? impl_->transactionLevel : 0;
}

} // namespace strovel::dao
