#pragma once

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/dao/dao.h"
#include "support/temp_folders.h"

namespace strovel::test {

// Writes a database file from SQL, outside the layer under test.
inline void MakeDatabase(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Reads one value with a separate connection, to see what the file really holds.
inline QString ReadValue(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Expects the call to raise the engine error with that number.
template <typename Call> void ExpectError(long number, Call call) {
    try {
        call();
        ADD_FAILURE() << "expected error " << number;
    } catch (const StrovelError& e) {
        EXPECT_EQ(e.number(), number) << e.description().toStdString();
    }
}

// A system-like database: a lookup table with a text index, a table with an AutoNumber key and a table with
// a COUNTER field, written in the stored column conventions.
constexpr const char* kLookupSchema = R"sql(
CREATE TABLE "Video Standards" ("Code" SHORT NOT NULL, "Description" TEXT(20) COLLATE NOCASE,
    "Frame Rate" DOUBLE, "Ignore" BIT DEFAULT 0, PRIMARY KEY ("Code"));
CREATE UNIQUE INDEX "Video Standards|Description" ON "Video Standards" ("Description");
INSERT INTO "Video Standards" VALUES (3, 'PAL', 25, 0);
INSERT INTO "Video Standards" VALUES (1, 'NTSC', 29.97, 0);
INSERT INTO "Video Standards" VALUES (2, '1080i', 30, 1);
CREATE TABLE "Users" ("User ID" INTEGER PRIMARY KEY AUTOINCREMENT, "Name" TEXTNZ(8) COLLATE NOCASE NOT NULL,
    "Comments" LONGTEXT COLLATE NOCASE, "Created" DATETIME, "Level" BYTE DEFAULT 5);
CREATE INDEX "Users|Name" ON "Users" ("Name");
CREATE TABLE "Devices" ("Device" SHORT, "Name" TEXT(20) COLLATE NOCASE, "ID" COUNTER, "Active" BIT);
)sql";

class DaoTest : public FolderTest {
protected:
    QString Path(const QString& name) const { return folders.programFile(name); }
    dao::Database OpenLookup(const QString& name = "TsanSys.mdb") {
        MakeDatabase(Path(name), kLookupSchema);
        return ws.OpenDatabase(Path(name));
    }
    dao::Workspace ws{"MAINWS"};
};

} // namespace strovel::test
