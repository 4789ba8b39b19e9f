/*
 * Prepares real database files for tests and reads their rows back as text. The master files are
 * built once per suite, and each test works on its own copies, opened through the program's global
 * handles. Code under test therefore finds the same globals it uses in the program, and they must
 * be closed and reset after each test.
 */
#include "database/stored_files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "database/checkwindows.h"
#include "database/dbfiles.h"
#include "database/master_build.h"
#include "database/versions.h"
#include "foundation/settings.h"

namespace strovel::test {

// Shared by the tests of a suite; set only between suite set-up and tear-down.
QTemporaryDir* StoredFilesTest::masters_ = nullptr;

void StoredFilesTest::SetUpTestSuite() {
    masters_ = new QTemporaryDir;
    BuildMasterFile("TsanSys", masters_->path(), kSystemDBFile);
    BuildMasterFile("TsanUsrM", masters_->path(), kUserMasterDBFile);
    BuildMasterFile("MastProj", masters_->path(), kMasterProjectFile);
}

// Deleting the object also removes the folder with the built files.
void StoredFilesTest::TearDownTestSuite() {
    delete masters_;
    masters_ = nullptr;
}

void StoredFilesTest::SetUp() {
    folder_ = QDir(folders.programFolder()).filePath("O'Hara's \"Suite\"");
    ASSERT_TRUE(QDir().mkpath(folder_));
    // Sets the global paths that the copies below use as targets, so it must come before them.
    SetDatabasePaths(folder_);
    const QDir masters(masters_->path());
    ASSERT_TRUE(QFile::copy(masters.filePath(kSystemDBFile), gsSystemDBPath));
    ASSERT_TRUE(QFile::copy(masters.filePath(kUserMasterDBFile), gsUserDBPath));
    ASSERT_TRUE(QFile::copy(masters.filePath(kMasterProjectFile), projectPath()));
    gsIniFile = QDir(folder_).filePath("Strovel.ini");
    gsDBVersion = kUserDBVersion;
    gbDevMode = false;
    gwsMain = dao::Workspace("MAINWS");
    gdbSystem = gwsMain.OpenDatabase(gsSystemDBPath);
    gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
}

// Closes the databases before dropping their workspace. The project may never have been opened,
// hence the check, and each handle is replaced so that nothing carries over to the next test.
void StoredFilesTest::TearDown() {
    for (dao::Database* db : {&gdbProject, &gdbUser, &gdbSystem}) {
        if (db->IsOpen()) db->Close();
        *db = dao::Database();
    }
    gwsMain = dao::Workspace();
    gsIniFile.clear();
}

QString StoredFilesTest::projectPath() const {
    return QDir(folder_).filePath("Kim's Pilot.tsn");
}

dao::Database StoredFilesTest::openProject() {
    // Kept in the global handle so that TearDown closes it.
    gdbProject = gwsMain.OpenDatabase(projectPath());
    return gdbProject;
}

void StoredFilesTest::dropSystemTable(const QString& table) {
    gdbSystem.DeleteTable(table);
}

QStringList StoredFilesTest::rows(dao::Database db, const QString& sql, const QVariantList& params) {
    QStringList result;
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, 0, params);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList columns;
        // A row of 1 and Null reads "1|~", which keeps Null apart from empty text.
        for (const QVariant& value : rs.GetRow())
            columns << (value.isNull() ? QStringLiteral("~") : value.toString());
        result << columns.join('|');
    }
    rs.Close();
    return result;
}

long StoredFilesTest::count(dao::Database db, const QString& sql, const QVariantList& params) {
    // Counts the rows returned, so a SELECT COUNT(*) would give 1.
    return rows(db, sql, params).size();
}

void StoredFilesTest::addConfiguration(dao::Database db, const QString& table, const QString& name, int device,
                                       const QString& outputVideoStd) {
    dao::Recordset factory = gdbUser.OpenRecordset("SELECT * FROM [Configurations] WHERE [Name] = ? AND [Device] = ?",
                                                   dao::dbOpenSnapshot, 0, {kFactoryConfig, device});
    dao::Recordset target = db.OpenRecordset(table, dao::dbOpenTable);
    target.AddNew();
    for (int i = 0; i < factory.FieldCount(); ++i)
        if (factory.FieldName(i) != "Config ID") target.SetField(factory.FieldName(i), factory[i]);
    // Must follow the loop, which has just copied the factory name.
    target.SetField("Name", name);
    // A null string keeps the factory's value; an empty but non-null one is written.
    if (!outputVideoStd.isNull()) target.SetField("Output Video Std", outputVideoStd);
    target.Update();
    target.Close();
    factory.Close();
}

} // namespace strovel::test
