// The database layer against raw prepared SQLite statements on the same 40-column table: inserts through
// AddNew/Update in one transaction, a MoveNext walk reading every field, and Seeks on an index.

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

#include "platform/dao/dao.h"

using namespace strovel;

namespace {

constexpr int kRows = 100000;
constexpr int kSeeks = 10000;
// With the key these make the 40 columns, in the order key, texts, numbers. The schema and both
// inserts compute column positions from the two counts.
constexpr int kTextColumns = 19;
constexpr int kNumberColumns = 20;

QString Schema() {
    QString sql = "CREATE TABLE \"Events\" (\"Key\" LONG NOT NULL";
    for (int i = 0; i < kTextColumns; ++i)
        sql += QString(", \"Text%1\" TEXT(20) COLLATE NOCASE").arg(i);
    // Even number columns are LONG and odd ones DOUBLE; both inserts choose the value's type by
    // the same test.
    for (int i = 0; i < kNumberColumns; ++i)
        sql += QString(", \"Number%1\" %2").arg(i).arg(i % 2 ? "DOUBLE" : "LONG");
    // The key is not declared as a primary key, so SQLite keeps it apart from the rowid and a
    // lookup goes through this index. The part after the bar is the name BM_SeekDao passes to
    // SetIndex.
    return sql + "); CREATE UNIQUE INDEX \"Events|Key\" ON \"Events\" (\"Key\");";
}

QString MakeFile(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    // A file left by the previous iteration would make CREATE TABLE fail and its rows would
    // collide with the new keys in the unique index.
    QFile::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, Schema().toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// Both inserts build their texts here, so this cost is the same in both timings. Row 12, column 3
// gives "T12-3".
QString TextValue(int row, int column) {
    return QString("T%1-%2").arg(row).arg(column);
}

void RawInsert(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // Without one transaction around the loop, SQLite would commit each row by itself, and the
    // commits would outweigh the inserts.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    QString sql = "INSERT INTO Events VALUES (?";
    // The statement already has the key's placeholder, so the loop starts at 1 and adds the other
    // 39.
    for (int i = 1; i < 1 + kTextColumns + kNumberColumns; ++i)
        sql += ",?";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, (sql + ")").toUtf8().constData(), -1, &insert, nullptr);
    for (int row = 0; row < kRows; ++row) {
        // SQLite numbers parameters from 1: the key is 1, the texts 2 to 20, the numbers 21 to 40.
        sqlite3_bind_int(insert, 1, row);
        for (int c = 0; c < kTextColumns; ++c) {
            const QByteArray text = TextValue(row, c).toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because `text` is
            // gone before the statement is stepped.
            sqlite3_bind_text(insert, 2 + c, text.constData(), text.size(), SQLITE_TRANSIENT);
        }
        for (int c = 0; c < kNumberColumns; ++c) {
            if (c % 2)
                sqlite3_bind_double(insert, 2 + kTextColumns + c, row * 0.5);
            else
                sqlite3_bind_int(insert, 2 + kTextColumns + c, row + c);
        }
        sqlite3_step(insert);
        // The reset makes the statement ready for new values; the old bindings remain until the
        // next row overwrites all of them.
        sqlite3_reset(insert);
    }
    // A statement still open would make sqlite3_close fail and leave the connection open.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void DaoInsert(const QString& path) {
    dao::Workspace ws("Bench");
    dao::Database db = ws.OpenDatabase(path);
    ws.BeginTrans();
    auto rs = db.OpenRecordset("Events", dao::dbOpenTable);
    for (int row = 0; row < kRows; ++row) {
        rs.AddNew();
        // Fields count from 0 here, one less than the raw parameters: the key is 0, the texts 1 to
        // 19, the numbers 20 to 39.
        rs.SetField(0, row);
        for (int c = 0; c < kTextColumns; ++c)
            rs.SetField(1 + c, TextValue(row, c));
        for (int c = 0; c < kNumberColumns; ++c)
            rs.SetField(1 + kTextColumns + c, c % 2 ? QVariant(row * 0.5) : QVariant(row + c));
        rs.Update();
    }
    ws.CommitTrans();
}

// One filled file shared by the walks and the seeks.
const QString& FilledFile() {
    // Declared before the path because the initializer below uses it. Statics are destroyed in
    // reverse order, so the folder and its file last until the program ends.
    static QTemporaryDir dir;
    // Filled on the first call only, which each caller makes before its timed loop. The raw insert
    // writes it, so both sides read the same data.
    static const QString path = [] {
        const QString file = MakeFile(dir, "filled.mdb");
        RawInsert(file);
        return file;
    }();
    return path;
}

// Reads a column the way a caller would use it: numbers as numbers, text as QString.
void Consume(sqlite3_stmt* stmt, int column) {
    // The stored type is asked before any value is read, since a conversion by SQLite could change
    // the answer. A Null would take the default branch and give a null string.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        benchmark::DoNotOptimize(sqlite3_column_int64(stmt, column));
        break;
    case SQLITE_FLOAT:
        benchmark::DoNotOptimize(sqlite3_column_double(stmt, column));
        break;
    default:
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                                   sqlite3_column_bytes(stmt, column)));
        break;
    }
}

void BM_InsertRaw(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        // Making the empty file is not timed; opening it, inserting, committing and closing are.
        state.PauseTiming();
        const QString path = MakeFile(dir, "raw.mdb");
        state.ResumeTiming();
        RawInsert(path);
    }
}

void BM_InsertDao(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = MakeFile(dir, "dao.mdb");
        state.ResumeTiming();
        DaoInsert(path);
    }
}

void BM_WalkRaw(benchmark::State& state) {
    const QString& path = FilledFile();
    for (auto _ : state) {
        // Opening and closing are part of each timed pass, as in BM_WalkDao, so no connection's
        // page cache is carried into the next one.
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_stmt* walk = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Events", -1, &walk, nullptr);
        while (sqlite3_step(walk) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(walk); ++c)
                Consume(walk, c);
        sqlite3_finalize(walk);
        sqlite3_close(db);
    }
}

void BM_WalkDao(benchmark::State& state) {
    const QString& path = FilledFile();
    for (auto _ : state) {
        dao::Workspace ws("Bench");
        dao::Database db = ws.OpenDatabase(path);
        auto rs = db.OpenRecordset("Events", dao::dbOpenTable);
        const int fields = rs.FieldCount();
        for (; !rs.Eof(); rs.MoveNext())
            for (int c = 0; c < fields; ++c)
                benchmark::DoNotOptimize(rs[c]);
    }
}

std::vector<int> SeekKeys() {
    // The fixed seed gives both seek benchmarks the same keys in the same order. Keys may repeat,
    // and each lies between 0 and kRows - 1, so each has a row.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, kRows - 1);
    std::vector<int> keys(kSeeks);
    for (int& key : keys)
        key = pick(random);
    return keys;
}

void BM_SeekRaw(benchmark::State& state) {
    const QString& path = FilledFile();
    const std::vector<int> keys = SeekKeys();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_stmt* seek = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Events WHERE Key = ?", -1, &seek, nullptr);
        for (int key : keys) {
            sqlite3_bind_int(seek, 1, key);
            // One step is enough because the key is unique.
            if (sqlite3_step(seek) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(seek); ++c)
                    Consume(seek, c);
            // A stepped statement must be reset before its parameter can be bound to the next key.
            sqlite3_reset(seek);
        }
        sqlite3_finalize(seek);
        sqlite3_close(db);
    }
}

void BM_SeekDao(benchmark::State& state) {
    const QString& path = FilledFile();
    const std::vector<int> keys = SeekKeys();
    for (auto _ : state) {
        dao::Workspace ws("Bench");
        dao::Database db = ws.OpenDatabase(path);
        auto rs = db.OpenRecordset("Events", dao::dbOpenTable);
        // The index is chosen before the first Seek, which looks its key up in it.
        rs.SetIndex("Key");
        const int fields = rs.FieldCount();
        for (int key : keys) {
            rs.Seek("=", {key});
            if (!rs.NoMatch())
                for (int c = 0; c < fields; ++c)
                    benchmark::DoNotOptimize(rs[c]);
        }
    }
}

// Times are for a whole pass, not a row: an insert pass of 400 ms is 4 µs a row, and a seek pass
// of 50 ms is 5 µs a seek.
BENCHMARK(BM_InsertRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertDao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkDao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekDao)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
