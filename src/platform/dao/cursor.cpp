/*
 * Runs recordset cursors over SQLite, moving through a list of row ids and reading the rows behind
 * them on demand. Open fills a Source with the columns and select parts; a source that cannot be
 * written back is copied whole, and its ids are indexes into the copy. Moving sets state, pos and
 * current, then Row or Value loads data through Fetch or BlockRow. Source and Keyset are shared
 * between clones, while position, statements and row caches belong to one cursor. Cached rows
 * carry the workspace's dataVersion and are checked again once it moves on; pos holds only while
 * seenVersion equals the keyset's version.
 */
#include "platform/dao/cursor.h"

#include <sqlite3.h>

#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/sqltranslate.h"

namespace strovel::dao::detail {
namespace {

// The name a result column is read by; the stored schema's type when the column comes straight from a table.
ResultColumn DescribeColumn(sqlite3_stmt* stmt, int column, const Source& src) {
    ResultColumn result;
    result.name = QString::fromUtf8(sqlite3_column_name(stmt, column));
    bool known = false;
    result.type = TypeOfDeclared(sqlite3_column_decltype(stmt, column), &known);
    result.typed = known;
    const char* table = sqlite3_column_table_name(stmt, column);
    const char* origin = sqlite3_column_origin_name(stmt, column);
    const char* schema = sqlite3_column_database_name(stmt, column);
    // SQLite gives null table and origin names for an expression, so a column like Price * 2 gets
    // no tableColumn, while Name AS n still finds the stored column Name. The schema must match
    // too, since a table of the same name may exist in another attached database.
    if (src.updatable && table && origin && schema && QString::fromUtf8(schema) == src.schema &&
        QString::fromUtf8(table).compare(src.table, Qt::CaseInsensitive) == 0)
        result.tableColumn = src.tableInfo.FindColumn(QString::fromUtf8(origin));
    return result;
}

// Rows read per block, and blocks kept per cursor: a screen of a grid spans two or three blocks.
constexpr int kBlockRows = 32;
// Six blocks of 32 rows keep at most 192 rows per cursor, counted over all the column sets it
// reads.
constexpr size_t kBlocksKept = 6;
// A keyset keeps this many changes for the views; past that they read the rows again.
constexpr size_t kJournalSize = 256;

// Change numbers grow across all keysets, so a view's mark of one keyset is never taken for a mark of a newer one.
quint64 NextChangeNumber() {
    // The first number handed out is 1. The counter has no lock, so callers must not run at the
    // same time on several threads.
    static quint64 next = 0;
    return ++next;
}

// Looks only at the start of the text, so the caller trims it first; text with none of these
// beginnings is taken as a table name.
bool IsSelect(const QString& text) {
    for (const char* word : {"SELECT", "TRANSFORM", "PARAMETERS", "("})
        if (text.startsWith(word, Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace

// Tries the hint slot, then the exact spelling in byName, then a case-insensitive walk in which
// the first matching column wins. Gives -1 for an unknown name. It writes to hints although it is
// const, so a lookup changes the shared Source.
int Source::FindColumn(const QString& name) const {
    // Callers name fields with the same texts row after row: the answer for a text is kept (in a slot chosen
    // by where the text lies) and given again for an equal text without a look-up.
    const quint64 at = quint64(reinterpret_cast<quintptr>(name.constData())) * 0x9E3779B97F4A7C15ull; // spread
    // The top eight bits of the spread address choose the slot. Two texts may share a slot; the
    // comparison of the text below keeps a wrong answer from being given, and the later one simply
    // replaces the earlier.
    NameHint& hint = hints[(at >> 56) % hints.size()];
    // A null text marks an unused slot. Without that test an empty name would equal it, because Qt
    // compares null and empty strings as equal.
    if (!hint.text.isNull() && hint.text == name) return hint.column;
    int column = -1;
    auto found = byName.constFind(name);
    if (found != byName.constEnd()) {
        column = found.value();
    } else {
        for (size_t i = 0; i < columns.size() && column < 0; ++i)
            if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) column = static_cast<int>(i);
    }
    // Misses are kept as well, so asking again for an unknown name skips the walk over the
    // columns. This relies on the columns staying as they are once lookups have begun.
    hint = {name, column};
    return column;
}

// Builds the id-to-position map on first need after it was marked invalid, so a run of removals
// costs one rebuild at the next look-up instead of one each. Gives -1 for an id that is not in the
// set.
int Keyset::IndexOf(qint64 id) {
    if (!positionsValid) {
        positions.clear();
        positions.reserve(static_cast<qsizetype>(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i)
            positions.insert(ids[i], static_cast<int>(i));
        positionsValid = true;
    }
    return positions.value(id, -1);
}

// The hint is the caller's guess at the position; it is used only if the id really stands there,
// which saves building the map. Otherwise IndexOf searches, and an id that is not found leaves ids
// and the journal alone.
void Keyset::Remove(qint64 id, int hint) {
    const int at = hint >= 0 && hint < static_cast<int>(ids.size()) && ids[hint] == id ? hint : IndexOf(id);
    if (at >= 0) {
        ids.erase(ids.begin() + at);
        Record(false, at, id);
    }
    // Positions after the removed row have shifted down by one, so the map is dropped, and the new
    // version makes cursors sharing this keyset look up their pos again.
    positionsValid = false;
    ++version;
}

// Existing positions do not move, so version stays as it is and a valid map just gains one entry.
// The new id goes to the end whatever the keyset's order is.
void Keyset::Append(qint64 id) {
    ids.push_back(id);
    if (positionsValid) positions.insert(id, static_cast<int>(ids.size()) - 1);
    Record(true, static_cast<int>(ids.size()) - 1, id);
}

// Drops the journal and takes a fresh number, so a mark taken earlier is smaller than readNumber
// and can be told apart from one the journal still covers.
void Keyset::MarkRead() {
    journal.clear();
    readNumber = NextChangeNumber();
}

// Keeps changes in the order they were made. When 256 are held, the next one empties the journal
// and is not stored itself: the new readNumber stands for it, as a reader must then take the ids
// afresh anyway.
void Keyset::Record(bool inserted, int position, qint64 id) {
    if (journal.size() >= kJournalSize) {
        MarkRead();
        return;
    }
    journal.push_back({inserted, position, id, NextChangeNumber()});
}

// Chooses between three forms: a table walked by rowid, an updatable or read-only single-table
// query read by row id, and a copied result. The cursor comes back on its first row, or at Eof
// when there are no rows.
std::shared_ptr<Cursor> Cursor::Open(const std::shared_ptr<DatabaseImpl>& db, const QString& source, int type,
                                     int options, const QVariantList& params) {
    db->CheckOpen();
    WorkspaceImpl& ws = *db->ws;
    auto cursor = std::make_shared<Cursor>();
    auto src = std::make_shared<Source>();
    cursor->src = src;
    cursor->keys = std::make_shared<Keyset>();
    src->db = db;
    const QString text = source.trimmed();
    QString tableName = text;
    if (tableName.startsWith('[') && tableName.endsWith(']')) tableName = tableName.mid(1, tableName.size() - 2);
    const bool isSql = IsSelect(text);
    // With no type given, a plain name of an existing table opens as a table; SQL and other names
    // open as a dynaset, where an unknown name raises errTableNotFound.
    if (type == dbOpenDefault) type = !isSql && ws.HasTable(db->schema, tableName) ? dbOpenTable : dbOpenDynaset;
    const bool readOnly = db->readOnly || (options & dbReadOnly);
    // Forward-only is reported as a snapshot and, failing the dynaset test below, is copied like
    // one.
    src->type = type == dbOpenForwardOnly ? dbOpenSnapshot : type;

    if (type == dbOpenTable) {
        if (isSql) Raise(errNotSupported);
        src->tableInfo = ws.Table(db->schema, tableName);
        src->tableKind = true;
        src->updatable = !readOnly;
        src->schema = db->schema;
        src->table = src->tableInfo.name;
        src->qualifier = src->fromItem = db->schema + "." + QuoteName(src->table);
        src->selectList = "*";
        for (size_t i = 0; i < src->tableInfo.columns.size(); ++i) {
            const ColumnInfo& column = src->tableInfo.columns[i];
            src->columns.push_back({column.name, column.type, true, static_cast<int>(i)});
        }
    } else {
        QString sql = isSql ? text : "SELECT * FROM " + QuoteName(tableName);
        if (!isSql && !ws.HasTable(db->schema, tableName)) Raise(errTableNotFound, tableName);
        bool external = false;
        // Called by the translator when the SQL names another database file. Setting external
        // forces the copying branch, because such a file is attached only for this statement and
        // could not be read later row by row.
        TranslateContext context{db->schema, [&](const QString& path) {
                                     external = true;
                                     return ws.AttachForStatement(path);
                                 }};
        TranslatedSql translated;
        try {
            translated = TranslateSql(isSql ? sql : "SELECT * FROM [" + tableName + "]", params, context);
        } catch (...) {
            ws.ReleaseStatementFiles();
            throw;
        }
        const SelectShape& shape = translated.shape;
        // Each row must map to one rowid of one table for later reads by id; joins and other
        // shapes go to the copying branch. The select is kept in parts so that reads can put their
        // own WHERE between them.
        if (type == dbOpenDynaset && shape.singleTable && !external) {
            src->tableInfo = ws.Table(shape.schema, shape.table);
            src->updatable = !readOnly;
            src->schema = shape.schema;
            src->table = src->tableInfo.name;
            src->qualifier = shape.qualifier;
            src->selectList = shape.selectList;
            src->fromItem = shape.fromItem;
            src->rest = shape.rest;
            src->ordered = shape.ordered;
            src->params = translated.params;
            // WHERE 0 gives no rows, but the prepared statement still describes its columns.
            // Column 0 is the added rowid, so the recordset's own columns start at 1. Schema,
            // table and updatable must be set by now, as DescribeColumn compares against them.
            Statement probe(ws.db(), "SELECT " + src->qualifier + ".rowid, " + src->selectList + " FROM " +
                                         src->fromItem + " WHERE 0");
            for (int i = 1; i < sqlite3_column_count(probe.get()); ++i)
                src->columns.push_back(DescribeColumn(probe.get(), i, *src));
        } else {
            // A snapshot, or a query whose rows cannot be written back: its rows are copied now.
            src->materialized = true;
            src->rest = translated.sql;
            src->params = translated.params;
            try {
                Statement query(ws.db(), translated.sql);
                query.Bind(translated.params);
                const int count = sqlite3_column_count(query.get());
                for (int i = 0; i < count; ++i)
                    src->columns.push_back(DescribeColumn(query.get(), i, *src));
                while (query.Step()) {
                    QVariantList values;
                    values.reserve(count);
                    for (int i = 0; i < count; ++i)
                        values << ReadValue(query.get(), i, src->columns[i].type, src->columns[i].typed);
                    src->rows.push_back(values);
                }
            } catch (...) {
                ws.ReleaseStatementFiles();
                throw;
            }
            // The query object has gone out of scope with the try block, so its statement is
            // finished before the files it read are let go.
            ws.ReleaseStatementFiles();
            // A copied row's id is its index in src->rows, which Fetch and RowAt use directly.
            // Marking the keyset built keeps EnsureKeyset from running a query for it.
            for (size_t i = 0; i < src->rows.size(); ++i)
                cursor->keys->ids.push_back(static_cast<qint64>(i));
            cursor->keys->built = true;
            cursor->keys->MarkRead();
        }
    }
    // Where two columns have the same name, the first keeps it; the later one can be reached by
    // number.
    for (size_t i = 0; i < src->columns.size(); ++i)
        if (!src->byName.contains(src->columns[i].name)) src->byName.insert(src->columns[i].name, static_cast<int>(i));

    // A recordset opens on its first row.
    if (src->tableKind) {
        // One look-up finds the first row, so opening a large table does not list its row ids. The
        // position stays unknown (-1) until Position needs it and builds the keyset.
        Statement first(ws.db(), "SELECT rowid FROM " + src->qualifier + " ORDER BY rowid LIMIT 1");
        if (first.Step()) {
            cursor->state = State::Row;
            cursor->current = sqlite3_column_int64(first.get(), 0);
            cursor->pos = -1;
        } else {
            cursor->state = State::Eof;
        }
    } else {
        cursor->GoTo(0);
    }
    return cursor;
}

// A scan in progress is registered with the workspace by raw pointer, which must be taken back
// before this object goes.
Cursor::~Cursor() {
    if (scanNext_ >= 0 && src && src->db) ws().RemoveReader(this);
}

// Resets the statements so that none keeps a read open in SQLite, and ends the forward scan. The
// statements stay prepared for reuse; scanNext_ at -1 means no scan and no registration.
void Cursor::StopReading() {
    for (auto& statement : statements_)
        statement->Reset();
    for (auto& statement : writes_)
        if (statement) statement->Reset();
    if (scanNext_ >= 0) ws().RemoveReader(this);
    scanNext_ = -1;
}

// A second call does nothing. StopReading comes first, while the statements still exist, and
// blockRead_ is cleared because it points to a statement owned by statements_.
void Cursor::Close() {
    if (!open) return;
    StopReading();
    statements_.clear();
    blockRead_ = nullptr;
    blockReadColumns_.reset();
    writes_.clear();
    blocks_.clear();
    open = false;
}

void Cursor::CheckOpen() const {
    if (!open) Raise(errObjectClosed);
    src->db->CheckOpen();
}

// Prepares a statement once per SQL text. The map holds shared pointers, so a returned reference
// stays good when the map grows, until Close clears it. The caller must reset it before use, as it
// may have been left part-way.
Statement& Cursor::Cached(const QString& sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) found = statements_.insert(sql, std::make_shared<Statement>(ws().db(), sql));
    return *found.value();
}

// Reads the row ids on first need or after the set was marked stale, in the order of the index or
// query. Because the keyset is shared, a rebuild is seen by clones too, and the raised version
// makes them find their places again.
Keyset& Cursor::EnsureKeyset() {
    Keyset& k = *keys;
    if (k.built && !k.stale) return k;
    QString sql;
    if (src->tableKind)
        sql = "SELECT rowid FROM " + src->qualifier + " ORDER BY " + (k.order.isEmpty() ? QString("rowid") : k.order);
    else if (src->ordered)
        // Only the rowid leaves the query, so the sort holds row ids and sort keys, not whole rows; the inner
        // select keeps the names that WHERE and ORDER BY may use.
        sql = "SELECT __strovel_rowid FROM (SELECT " + src->qualifier + ".rowid AS __strovel_rowid, " +
              src->selectList + " FROM " + src->fromItem + " " + src->rest + ")";
    else
        // Without an order the rows come as the query's own plan gives them (a narrower select could take
        // another index and another order).
        sql = "SELECT " + src->qualifier + ".rowid, " + src->selectList + " FROM " + src->fromItem + " " + src->rest;
    Statement query(ws().db(), sql);
    query.Bind(src->params);
    k.ids.clear();
    while (query.Step())
        k.ids.push_back(sqlite3_column_int64(query.get(), 0));
    k.built = true;
    k.stale = false;
    k.positionsValid = false;
    ++k.version;
    k.MarkRead();
    return k;
}

int Cursor::Size() {
    return static_cast<int>(EnsureKeyset().ids.size());
}

// Turns the current row id into an index. Bof gives -1 and Eof the number of rows. A known pos is
// used as it is while the keyset's version has not changed; otherwise the id is looked up.
int Cursor::Position() {
    if (state != State::Row) return state == State::Bof ? -1 : Size();
    Keyset& k = EnsureKeyset();
    if (pos >= 0 && seenVersion == k.version) return pos;
    const int found = k.IndexOf(current);
    if (found < 0) {
        deleted = true;
        // The row has left the keyset. Keeping the old index points at the row that followed it:
        // removing index 2 of five rows leaves pos 2 on the former index 3. After removal of the
        // last row, pos equals the new size.
        pos = std::clamp(pos, 0, static_cast<int>(k.ids.size()));
    } else {
        pos = found;
    }
    seenVersion = k.version;
    return pos;
}

// Moves by index and drops any edit in progress. Indexes out of range become Bof or Eof instead of
// an error, so GoTo(0) on an empty set ends at Eof. No row data is read here.
void Cursor::GoTo(int position) {
    editMode = 0;
    deleted = false;
    Keyset& k = EnsureKeyset();
    if (position < 0) {
        state = State::Bof;
        pos = -1;
    } else if (position >= static_cast<int>(k.ids.size())) {
        state = State::Eof;
        pos = -1;
    } else {
        state = State::Row;
        pos = position;
        current = k.ids[position];
        seenVersion = k.version;
    }
}

// Gives the whole current row, reading it again if the cursor moved or data changed since it was
// read. The reference is to a member that the next Fetch or Seek overwrites.
const QVariantList& Cursor::Row() {
    CheckOpen();
    if (state != State::Row) Raise(errNoCurrentRecord);
    if (deleted) Raise(errRecordDeleted);
    if (!(rowValid && rowId == current && rowVersion == ws().dataVersion)) Fetch();
    return row;
}

// During an edit the values come from the edit buffer, so callers see what they have set and not
// yet stored.
const QVariantList& Cursor::Values() {
    if (editMode != dbEditNone) {
        CheckOpen();
        return buffer;
    }
    return Row();
}

// Reads one field, trying to fetch just the fields this walk uses. Falls back to Row, which reads
// whole rows, whenever a narrow read cannot serve.
QVariant Cursor::Value(int column) {
    if (editMode != dbEditNone) {
        CheckOpen();
        if (column < 0 || column >= buffer.size()) Raise(errItemNotFound);
        return buffer[column];
    }
    CheckOpen();
    if (state != State::Row) Raise(errNoCurrentRecord);
    if (deleted) Raise(errRecordDeleted);
    if (column < 0 || column >= static_cast<int>(src->columns.size())) Raise(errItemNotFound);
    const quint64 dataVersion = ws().dataVersion;
    // Copied rows are already in memory, and a table in rowid order is read by one forward scan of
    // whole rows, so neither gains from a narrower select.
    if (src->materialized || (src->tableKind && keys->order.isEmpty())) return Row()[column];
    const bool asked = static_cast<size_t>(column) < askedMask_.size() && askedMask_[static_cast<size_t>(column)];
    if (!asked) {
        // A field asked for the first time comes with the whole row; later rows read the fields asked for so
        // far. A field read from a whole row counts as asked too, so a walk settles on one narrower statement
        // after its first row instead of widening it field by field.
        auto wider = std::make_shared<std::vector<int>>(asked_ ? *asked_ : std::vector<int>());
        // A new vector is made because blocks and askedRowFields_ may still hold the old one; a
        // changed pointer shows that the set grew. Inserting at the upper bound keeps the columns
        // sorted, so asking for 3 and then 1 gives {1, 3}.
        wider->insert(std::upper_bound(wider->begin(), wider->end(), column), column);
        asked_ = std::move(wider);
        askedMask_.resize(src->columns.size());
        askedMask_[static_cast<size_t>(column)] = true;
        return Row()[column];
    }
    if (rowValid && rowId == current && rowVersion == dataVersion) return Row()[column];
    // The pointer test matters: a row kept before the set grew has no value for the newer column.
    if (askedValid_ && askedRowId_ == current && askedVersion_ == dataVersion && askedRowFields_ == asked_)
        return askedRow_.at(column); // at(): a shared row is read, never copied
    const Recordset::FieldSet columns = ReadableColumns(asked_);
    const QVariantList* values = columns ? BlockRow(pos, current, columns) : nullptr;
    // No narrow read was possible: names are not distinct, pos is unknown or out of step with the
    // keyset, or the row is gone. Row then reads by id and raises errRecordDeleted if nothing is
    // found.
    if (!values) {
        askedValid_ = false;
        return Row()[column];
    }
    askedRow_ = *values;
    askedRowFields_ = asked_;
    askedRowId_ = current;
    askedVersion_ = dataVersion;
    askedValid_ = true;
    return askedRow_.at(column);
}

// Reads a row by index without moving the cursor, as views need. A row listed in the keyset but no
// longer found gives an empty list. With a column set, the list keeps its full width and unread
// fields stay invalid; copied rows come whole.
QVariantList Cursor::RowAt(int position, const Recordset::FieldSet& columns) {
    CheckOpen();
    Keyset& k = EnsureKeyset();
    if (position < 0 || position >= static_cast<int>(k.ids.size())) Raise(errNoCurrentRecord);
    if (src->materialized) return src->rows[static_cast<size_t>(k.ids[position])];
    const QVariantList* values = BlockRow(position, k.ids[position], ReadableColumns(columns));
    return values ? *values : QVariantList();
}

// Returns the set unchanged if it can be read by name, or null to ask for whole rows. ID and id
// count as the same name, as they do in SQLite. The test of names runs once per Source, with -1
// meaning not yet tested.
Recordset::FieldSet Cursor::ReadableColumns(const Recordset::FieldSet& columns) {
    // Columns are read by name from the recordset's own select, so the names must tell them apart.
    if (!columns) return nullptr;
    if (src->distinctNames < 0) {
        QSet<QString> names;
        for (const ResultColumn& column : src->columns)
            names.insert(column.name.toLower());
        src->distinctNames = names.size() == static_cast<qsizetype>(src->columns.size()) ? 1 : 0;
    }
    const int count = static_cast<int>(src->columns.size());
    const bool valid = std::all_of(columns->begin(), columns->end(), [&](int c) { return c >= 0 && c < count; });
    return src->distinctNames == 1 && valid && !columns->empty() ? columns : nullptr;
}

// Finds or reads the block holding a position and returns a pointer into it, good until the blocks
// next change. Null means that id does not stand at that position or its row is gone. Position 70
// lies in the block starting at 64, in slot 6.
const QVariantList* Cursor::BlockRow(int position, qint64 id, const Recordset::FieldSet& columns) {
    const Keyset& k = EnsureKeyset();
    if (position < 0 || position >= static_cast<int>(k.ids.size()) || k.ids[position] != id) return nullptr;
    const int first = position - position % kBlockRows;
    const quint64 dataVersion = ws().dataVersion;
    auto sameColumns = [&](const RowBlock& b) {
        return b.columns == columns || (b.columns && columns && *b.columns == *columns);
    };
    // The id is compared as well as the start, because removals shift the keyset and a block read
    // earlier may hold other rows under the same positions.
    auto found = std::find_if(blocks_.begin(), blocks_.end(), [&](const RowBlock& b) {
        const int slot = position - b.first;
        return b.first == first && sameColumns(b) && slot < static_cast<int>(b.ids.size()) && b.ids[slot] == id;
    });
    if (found != blocks_.end() && found->dataVersion != dataVersion && !CatchUp(*found)) found = blocks_.end();
    if (found != blocks_.end()) {
        // Moves the block used to the back, so the front holds the one unused for longest and is
        // the one dropped when six are held.
        std::rotate(found, found + 1, blocks_.end());
    } else {
        RowBlock block;
        block.first = first;
        block.dataVersion = dataVersion;
        block.columns = columns;
        const int end = std::min(first + kBlockRows, static_cast<int>(k.ids.size()));
        block.ids.assign(k.ids.begin() + first, k.ids.begin() + end);
        ReadBlock(block);
        // Removes a block for the same start and columns that failed the tests above, so that it
        // does not take one of the six places.
        std::erase_if(blocks_, [&](const RowBlock& b) { return b.first == first && sameColumns(b); });
        if (blocks_.size() >= kBlocksKept) blocks_.erase(blocks_.begin());
        blocks_.push_back(std::move(block));
    }
    const RowBlock& block = blocks_.back();
    const size_t slot = static_cast<size_t>(position - block.first);
    return block.found[slot] ? &block.rows[slot] : nullptr;
}

void Cursor::ReadBlock(RowBlock& block) {
    // One statement with a fixed number of marks serves every block of a column set; marks left unbound are NULL.
    // A walk reads block after block with one column set: its statement is kept at hand.
    if (!blockRead_ || blockReadColumns_ != block.columns || !block.columns) {
        const QString marks = QStringList(kBlockRows, "?").join(", ");
        QString sql;
        if (block.columns) {
            // Only the columns asked for leave the select (the outer select is flattened into the inner one).
            QStringList names;
            for (int c : *block.columns)
                names << QuoteName(src->columns[c].name);
            sql = "SELECT __strovel_rowid, " + names.join(", ") + " FROM (SELECT " + src->qualifier +
                  ".rowid AS __strovel_rowid, " + src->selectList + " FROM " + src->fromItem +
                  ") WHERE __strovel_rowid IN (" + marks + ")";
        } else {
            sql = "SELECT " + src->qualifier + ".rowid, " + src->selectList + " FROM " + src->fromItem + " WHERE " +
                  src->qualifier + ".rowid IN (" + marks + ")";
        }
        blockRead_ = &Cached(sql);
        blockReadColumns_ = block.columns;
    }
    Statement& read = *blockRead_;
    read.Reset();
    // IN returns rows in whatever order SQLite finds them, so each row is put back into the slot
    // of its id. Ids that return no row keep found false.
    QHash<qint64, size_t> slotOf;
    for (size_t i = 0; i < block.ids.size(); ++i) {
        sqlite3_bind_int64(read.get(), static_cast<int>(i) + 1, block.ids[i]);
        slotOf.insert(block.ids[i], i);
    }
    const int count = static_cast<int>(src->columns.size());
    block.rows.assign(block.ids.size(), QVariantList());
    block.found.assign(block.ids.size(), false);
    const QVariantList* previous = nullptr; // the row read before: its texts are shared where they repeat
    while (read.Step()) {
        const size_t slot = slotOf.value(sqlite3_column_int64(read.get(), 0), block.ids.size());
        if (slot >= block.ids.size()) continue;
        QVariantList& values = block.rows[slot];
        const auto value = [&](int at, int c) {
            const ResultColumn& column = src->columns[c];
            return previous ? ReadValue(read.get(), at, column.type, column.typed, previous->at(c))
                            : ReadValue(read.get(), at, column.type, column.typed);
        };
        // Narrow rows are still sized to the full column count, so a value sits at its usual index
        // and previous->at(c) is valid. block.rows was sized beforehand, which keeps the previous
        // pointer good.
        if (block.columns) {
            values.resize(count);
            int at = 1;
            for (int c : *block.columns)
                values[c] = value(at++, c);
        } else {
            values.reserve(count);
            for (int i = 0; i < count; ++i)
                values << value(i + 1, i);
        }
        block.found[slot] = true;
        previous = &values;
    }
    read.Reset();
}

// Brings an outdated block up to the present dataVersion by single look-ups. Returns false when
// the workspace cannot list the writes or lists more than 8 (a quarter of 32), where reading the
// block again in one statement is preferred.
bool Cursor::CatchUp(RowBlock& block) {
    // A walk that writes each row it passes (renumbering, cleaning) reads again only the rows written since the
    // block was read. A select list with a subquery may show other tables' rows, so its blocks are read anew.
    std::vector<qint64> written;
    if (src->selectList.contains(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
        !ws().RowWritesSince(block.dataVersion, src->schema + "." + src->table, written) ||
        written.size() > kBlockRows / 4)
        return false;
    for (qint64 id : written) {
        const auto slot = std::find(block.ids.begin(), block.ids.end(), id);
        if (slot == block.ids.end()) continue;
        const size_t at = static_cast<size_t>(slot - block.ids.begin());
        // Whole rows are read even into a narrow block, which does no harm as indexes are the
        // same. A row that no longer exists turns found to false.
        block.found[at] = ReadRow(id, block.rows[at]);
    }
    block.dataVersion = ws().dataVersion;
    return true;
}

// Reads one whole row by id and returns false if there is none, leaving values as they were. The
// closing reset ends the read, so the statement does not hold the database between calls.
bool Cursor::ReadRow(qint64 id, QVariantList& values) {
    Statement& point = Cached("SELECT " + src->qualifier + ".rowid, " + src->selectList + " FROM " + src->fromItem +
                              " WHERE " + src->qualifier + ".rowid = ?");
    point.Reset();
    point.Bind({id});
    const bool found = point.Step();
    if (found) {
        const int count = static_cast<int>(src->columns.size());
        values.resize(count);
        for (int i = 0; i < count; ++i)
            values[i] = ReadValue(point.get(), i + 1, src->columns[i].type, src->columns[i].typed);
    }
    point.Reset();
    return found;
}

// The scan starts at the current row itself, so its first step returns the row Fetch is about to
// read. scanNext_ is the position the next step should give, and registering lets the workspace
// know that a read is open.
void Cursor::StartScan() {
    // Walking forward in stored order reads the rows with one statement instead of one look-up per row.
    scan_ = "SELECT rowid, " + src->selectList + " FROM " + src->fromItem + " WHERE rowid >= ? ORDER BY rowid";
    Statement& scan = Cached(scan_);
    scan.Reset();
    scan.Bind({current});
    scanNext_ = pos;
    ws().AddReader(this);
}

// Loads the current row into row and stamps it with its id and data version. The cheapest source
// is tried first; a single look-up by id is the last resort and decides whether the row still
// exists.
void Cursor::Fetch() {
    const int count = static_cast<int>(src->columns.size());
    const QVariantList* values = nullptr;
    if (src->materialized) {
        values = &src->rows[static_cast<size_t>(current)];
    } else if (!(src->tableKind && keys->order.isEmpty())) {
        // Rows in another order than the stored one come in blocks of neighbours, so a walk never sorts the
        // whole query again.
        values = BlockRow(pos, current);
    }
    if (values) {
        row = *values;
    } else {
        Statement* source = nullptr;
        bool fromScan = false;
        const bool rowidOrder = src->tableKind && keys->order.isEmpty();
        // A scan begins at the first row or when this row directly follows the last one fetched.
        // After a jump, say from 5 to 90, a single look-up is used, and a scan starts if 91 is
        // asked for next.
        if (rowidOrder && scanNext_ < 0 && pos >= 0 && (pos == 0 || pos == lastFetched_ + 1)) StartScan();
        if (scanNext_ >= 0 && pos == scanNext_) {
            Statement& scan = Cached(scan_);
            // The keyset and the table can differ, for instance after a row was added or removed.
            // If the scan does not give the expected id, it is stopped and the row is looked up by
            // id.
            if (scan.Step() && sqlite3_column_int64(scan.get(), 0) == current) {
                source = &scan;
                fromScan = true;
                ++scanNext_;
            } else {
                StopReading();
            }
        } else if (scanNext_ >= 0) {
            StopReading();
        }
        if (fromScan) {
            row.resize(count);
            for (int i = 0; i < count; ++i)
                row[i] = ReadValue(source->get(), i + 1, src->columns[i].type, src->columns[i].typed);
        } else if (!ReadRow(current, row)) {
            deleted = true;
            Raise(errRecordDeleted);
        }
    }
    lastFetched_ = pos;
    rowValid = true;
    rowId = current;
    rowVersion = ws().dataVersion;
}

int Cursor::Column(const QString& name) const {
    const int column = src->FindColumn(name);
    if (column < 0) Raise(errItemNotFound);
    return column;
}

// Orders the table by an index and takes a new keyset instead of changing the old one, since
// clones may share it. The current row stays; pos becomes unknown and is found again in the new
// order.
void Cursor::SetIndex(const QString& name) {
    CheckOpen();
    if (!src->tableKind) Raise(errNotSupported);
    const IndexInfo* index = src->tableInfo.FindIndex(name);
    if (!index) Raise(errNotAnIndex, name);
    StopReading();
    QStringList order;
    for (const QString& field : index->fields)
        order << QuoteName(field);
    // Rowid settles the order of rows with equal index values, so repeated reads list them alike.
    order << "rowid";
    auto fresh = std::make_shared<Keyset>();
    fresh->order = order.join(", ");
    keys = fresh;
    indexName = index->name;
    seekSql_.clear();
    seekKey_.clear();
    pos = -1;
}

// Finds a row through the current index without building the keyset. The SQL is kept while the
// operator and number of values stay the same, as both shape its text.
void Cursor::Seek(const QString& comparison, const QVariantList& values) {
    CheckOpen();
    if (!src->tableKind) Raise(errNotSupported);
    if (indexName.isEmpty()) Raise(errNoCurrentIndex);
    const QString op = comparison.trimmed();
    const QString key = op + '\x1f' + QString::number(values.size());
    if (key != seekKey_) {
        const IndexInfo* index = src->tableInfo.FindIndex(indexName);
        // Fewer values than index fields compare the leading fields; surplus values are ignored.
        // Three values on a two-field index use the first two.
        const int n = std::min(static_cast<int>(values.size()), static_cast<int>(index->fields.size()));
        if (n == 0 || !QStringList({"=", "<", "<=", ">=", ">"}).contains(op)) Raise(errSyntax, op);
        QStringList fields, marks, order;
        // For < and <= the order is turned round so that LIMIT 1 takes the nearest row below. With
        // keys 10, 20 and 30, <= 25 finds 20 and >= 25 finds 30.
        const QString direction = op.startsWith('<') ? " DESC" : "";
        for (int i = 0; i < n; ++i) {
            fields << QuoteName(index->fields[i]);
            marks << "?";
        }
        for (const QString& field : index->fields)
            order << QuoteName(field) + direction;
        order << "rowid" + direction;
        // Several fields are compared as one row value, field by field from the left, so (2, 1)
        // counts as greater than (1, 9).
        const QString left = n == 1 ? fields[0] : "(" + fields.join(", ") + ")";
        const QString right = n == 1 ? QString("?") : "(" + marks.join(", ") + ")";
        seekSql_ = "SELECT rowid, * FROM " + src->qualifier + " WHERE " + left + " " + op + " " + right + " ORDER BY " +
                   order.join(", ") + " LIMIT 1";
        seekKey_ = key;
    }
    editMode = 0;
    deleted = false;
    Statement& seek = Cached(seekSql_);
    seek.Reset();
    seek.Bind(values.mid(0, std::count(seekSql_.begin(), seekSql_.end(), QChar('?'))));
    if (!seek.Step()) {
        noMatch = true;
        state = State::Eof;
        return;
    }
    noMatch = false;
    state = State::Row;
    current = sqlite3_column_int64(seek.get(), 0);
    pos = -1;
    const int count = static_cast<int>(src->columns.size());
    // The seek already read the whole row, so it is stored with its id and version and the next
    // Row call needs no Fetch.
    row.resize(count);
    for (int i = 0; i < count; ++i)
        row[i] = ReadValue(seek.get(), i + 1, src->columns[i].type, src->columns[i].typed);
    seek.Reset();
    rowValid = true;
    rowId = current;
    rowVersion = ws().dataVersion;
}

// Collects the ids of all matching rows first, then walks the keyset from the current place to the
// nearest one, so the result follows the cursor's order. Without a match the cursor stays where it
// is and noMatch is set.
void Cursor::Find(const QString& criteria, const QVariantList& params, bool forward, bool fromEnd) {
    CheckOpen();
    Keyset& k = EnsureKeyset();
    const TranslatedSql condition = TranslateSql(criteria, params, TranslateContext{src->db->schema, {}});
    const int size = static_cast<int>(k.ids.size());
    QSet<qint64> matches;
    if (src->materialized) {
        // The copied rows are tested one by one, each bound as a one-row table with the recordset's columns.
        QStringList columns;
        for (size_t i = 0; i < src->columns.size(); ++i)
            columns << QString("?%1 COLLATE NOCASE AS %2").arg(i + 1).arg(QuoteName(src->columns[i].name));
        Statement query(ws().db(), "SELECT (" + condition.sql + ") FROM (SELECT " + columns.join(", ") + ")");
        for (size_t i = 0; i < src->rows.size(); ++i) {
            query.Reset();
            query.Bind(src->rows[i] + condition.params);
            // A condition that comes out as NULL reads as 0 and so does not match.
            if (query.Step() && sqlite3_column_int(query.get(), 0) != 0) matches.insert(static_cast<qint64>(i));
        }
    } else {
        // The recordset's own WHERE is not applied here, so matches may hold rows outside it; the
        // walk below looks only at ids in the keyset.
        Statement query(ws().db(), "SELECT __strovel_rowid FROM (SELECT " + src->qualifier +
                                       ".rowid AS __strovel_rowid, " + src->selectList + " FROM " + src->fromItem +
                                       ") WHERE " + condition.sql);
        query.Bind(condition.params);
        while (query.Step())
            matches.insert(sqlite3_column_int64(query.get(), 0));
    }
    int start;
    if (fromEnd) {
        start = forward ? 0 : size - 1;
    } else if (state == State::Bof) {
        start = forward ? 0 : -1;
    } else if (state == State::Eof) {
        start = forward ? size : size - 1;
    } else {
        const int at = Position();
        // The current row is skipped. If it was deleted, at already points to the row that
        // followed it, so a forward search begins there: with index 2 gone it starts at 2, not 3.
        start = deleted ? (forward ? at : at - 1) : (forward ? at + 1 : at - 1);
    }
    for (int i = start; i >= 0 && i < size; i += forward ? 1 : -1) {
        if (matches.contains(k.ids[i])) {
            GoTo(i);
            noMatch = false;
            return;
        }
    }
    noMatch = true;
}

// The clone shares columns, copied rows and keyset, so changes to the keyset are seen by both. It
// starts at Bof with its own position, edit state and statements, and has no current row until it
// is moved.
std::shared_ptr<Cursor> Cursor::Clone() {
    CheckOpen();
    auto clone = std::make_shared<Cursor>();
    clone->src = src;
    clone->keys = keys;
    clone->indexName = indexName;
    clone->state = State::Bof;
    return clone;
}

} // namespace strovel::dao::detail
