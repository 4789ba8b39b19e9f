/*
 * Builds the master files with the mkdb tool and gives tests a plain SQLite reader for them. A
 * suite builds the files once into a temporary folder, its tests ask path() for them, and
 * SqliteFile turns query results into text. Failures are recorded as test failures, not thrown.
 */
#include "database/master_build.h"

#include "database/master_schema.h"
#include "support/stall.h"

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace strovel::test {

QString BuildMasterFile(const QString& source, const QString& folder, const QString& fileName) {
    const QString tool = QDir(STROVEL_BUILD_PROGRAM_DIR).filePath("mkdb");
    const QString sql = QDir(STROVEL_TEST_DATA_DIR).filePath("../../data/" + source + ".sql");
    const QString output = QDir(folder).filePath(fileName);
    QProcess mkdb;
    mkdb.start(tool, {output, QDir::cleanPath(sql)});
    // The exit status and code mean something only once the process has finished, so the wait
    // comes first; it also fails when the tool cannot be started.
    if (!mkdb.waitForFinished(kStallMs) || mkdb.exitStatus() != QProcess::NormalExit || mkdb.exitCode() != 0) {
        ADD_FAILURE() << "mkdb failed for " << source.toStdString() << ": "
                      << mkdb.readAllStandardError().toStdString();
        return {};
    }
    return output;
}

QTemporaryDir* MasterFilesTest::folder_ = nullptr;

void MasterFilesTest::SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    for (const schema::File& file : schema::MasterFiles())
        BuildMasterFile(file.source, folder_->path(), file.fileName);
}

void MasterFilesTest::TearDownTestSuite() {
    // Deleting the QTemporaryDir also removes the folder and the files built in it.
    delete folder_;
    folder_ = nullptr;
}

QString MasterFilesTest::path(const char* fileName) {
    return folder_->filePath(fileName);
}

SqliteFile::SqliteFile(const QString& path) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << path.toStdString();
}

SqliteFile::~SqliteFile() {
    // Needed even after a failed open, since SQLite usually hands out a handle then too; closing a
    // null handle does nothing.
    sqlite3_close(db_);
}

QStringList SqliteFile::rows(const QString& sql) const {
    QStringList result;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql.toStdString();
        return result;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
        // A Null column arrives as a null pointer and becomes an empty text, so Null and '' look
        // alike to callers.
        result << columns.join('\t');
    }
    sqlite3_finalize(statement);
    return result;
}

QString SqliteFile::scalar(const QString& sql) const {
    const QStringList all = rows(sql);
    return all.isEmpty() ? QString() : all.first().section('\t', 0, 0);
}

} // namespace strovel::test
