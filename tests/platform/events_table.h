#pragma once

// The table of three events the grid tests show: ID, Scene and Frames.
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace strovel::test {

inline void CreateEventsTable(const QString& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const char* sql = R"sql(
        CREATE TABLE "Events" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "Scene" TEXT(6) COLLATE NOCASE,
                               "Frames" LONG);
        INSERT INTO "Events" ("Scene", "Frames") VALUES ('12A', 100), ('12B', 200), ('14', 300);)sql";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace strovel::test
