#pragma once

// Inner workings shared by the database layer's classes; callers include dao.h instead.

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/dao/values.h"

struct sqlite3;
struct sqlite3_stmt;

namespace strovel::dao::detail {

// A prepared statement that is reset (and its bindings cleared) when the holder lets it go.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    void Bind(const QVariantList& values, int first = 1);
    // Steps once; true when a row is ready. Errors throw.
    bool Step();
    void Reset();

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// Something that keeps a read statement open between calls (a recordset walking its rows). The workspace
// asks it to let go before statements that SQLite refuses while reads are pending (schema changes, detach).
class OpenReader {
public:
    virtual ~OpenReader() = default;
    virtual void StopReading() = 0;
};

class WorkspaceImpl {
public:
    explicit WorkspaceImpl(const QString& name);
    ~WorkspaceImpl();

    sqlite3* db() const { return db_; }
    QString name;
    int transactionLevel = 0;
    quint64 dataVersion = 0; // grows with every change made through this workspace

    // Every change moves dataVersion on. A row written or deleted through a recordset is also noted with its
    // table, so that rows kept in memory can follow a few writes by reading only those rows again.
    void NoteRowWrite(const QString& table, qint64 id);
    void NoteChange(); // any other change: executed statements, schema changes, rollbacks
    // The rows of `table` written since `version` (into ids); false when another kind of change came since
    // then or the writes are too many to be listed.
    bool RowWritesSince(quint64 version, const QString& table, std::vector<qint64>& ids) const;

    // Attaches a file (or reuses its attachment) and gives its schema name; refCount counts the holders.
    QString Attach(const QString& path, bool readOnly, bool exclusive);
    void Release(const QString& schema);
    // The schema of a file named by an IN clause: attached for the statement (kept to the end of an open
    // transaction, since a file taking part in one cannot be detached).
    QString AttachForStatement(const QString& path);
    void ReleaseStatementFiles();

    void Exec(const QString& sql);
    void BeginTrans();
    void CommitTrans();
    void Rollback();

    void AddReader(OpenReader* reader) { readers_.insert(reader); }
    void RemoveReader(OpenReader* reader) { readers_.erase(reader); }
    void StopReaders();

    // The stored table's columns and indexes (cached until a schema change); throws 3078 when absent.
    const TableInfo& Table(const QString& schema, const QString& table);
    bool HasTable(const QString& schema, const QString& table);
    QStringList TableNames(const QString& schema);
    void SchemaChanged() { tables_.clear(); }
    // Before a schema change or a detach: stops open reads and drops the text checks (they name columns).
    void PrepareSchemaChange();
    // Temporary triggers that hold SQL statements writing into the table to the sizes of its Text fields
    // (3163) and to the zero-length rule (3315), as recordset writes are held.
    void EnsureTextChecks(const QString& schema, const QString& table);

private:
    struct Attachment {
        QString schema;
        int refs = 0;
        bool readOnly = false;
        bool pendingDetach = false;
    };
    void Detach(const QString& canonical);
    void DropTextChecks();
    void DetachPending();
    TableInfo ReadTable(const QString& schema, const QString& table);

    sqlite3* db_ = nullptr;
    QString scratchPath_;
    int nextSchema_ = 1;
    std::map<QString, Attachment> files_; // by canonical path
    QStringList statementFiles_;
    std::set<OpenReader*> readers_;
    struct RowWrite {
        quint64 version = 0;
        QString table;
        qint64 id = 0;
    };
    std::deque<RowWrite> rowWrites_;
    quint64 rowWritesFrom_ = 0; // rowWrites_ holds every change made after this version
    QHash<QString, TableInfo> tables_;
    QStringList textChecks_;      // names of the text-check triggers
    QSet<QString> checkedTables_; // schema and table they were made for
    int nextCheck_ = 1;
};

struct DatabaseImpl {
    std::shared_ptr<WorkspaceImpl> ws;
    QString path;
    QString schema;
    bool readOnly = false;
    bool open = false;
    void CheckOpen() const;
};

} // namespace strovel::dao::detail
