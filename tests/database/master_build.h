#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace strovel::test {

// Builds a master database file from its SQL source under data/ (for example "TsanSys") into the
// given folder with the build's mkdb tool, and returns the file's path ("" and a test failure when
// the tool fails).
QString BuildMasterFile(const QString& source, const QString& folder, const QString& fileName);

// A test suite on the five master files, built once for the suite into a temporary folder.
class MasterFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static QString path(const char* fileName);

private:
    static QTemporaryDir* folder_;
};

// An SQLite connection for reading a built file directly.
class SqliteFile {
public:
    explicit SqliteFile(const QString& path);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    sqlite3* handle() const { return db_; }
    // The first column of the first row of a query, as text ("" when there is none).
    QString scalar(const QString& sql) const;
    // Every row of a query, its columns joined with tabs.
    QStringList rows(const QString& sql) const;

private:
    sqlite3* db_ = nullptr;
};

} // namespace strovel::test
