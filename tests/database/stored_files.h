#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include "platform/dao/dao.h"
#include "support/temp_folders.h"

namespace strovel::test {

// Real system, user and project files (built from the master sources once per suite) in a program
// folder whose name holds an apostrophe and a double quote, open in gwsMain as gdbSystem and gdbUser;
// the project file "Kim's Pilot.tsn" lies beside them, closed.
class StoredFilesTest : public FolderTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    QString folder() const { return folder_; }
    QString projectPath() const;
    // Opens the project file in gwsMain.
    dao::Database openProject();
    // Drops a table of the system database, so that every statement on it fails.
    static void dropSystemTable(const QString& table);

    // The rows of a query, each row's columns joined with "|" (Null as "~").
    static QStringList rows(dao::Database db, const QString& sql, const QVariantList& params = {});
    static long count(dao::Database db, const QString& sql, const QVariantList& params = {});
    // Adds a configuration row of one device, copied from the factory configuration's row of that device.
    static void addConfiguration(dao::Database db, const QString& table, const QString& name, int device,
                                 const QString& outputVideoStd = QString());

private:
    static QTemporaryDir* masters_;
    QString folder_;
};

// The factory configuration the tests copy from.
inline const QString kFactoryConfig = QStringLiteral("System Default NTSC Bi-Phase Test Config");

} // namespace strovel::test
