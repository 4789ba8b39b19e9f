#pragma once

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "database/convert/update_user.h"
#include "database/convert_fixture.h"
#include "database/versions.h"
#include "support/qt_printers.h"

namespace strovel::test {

// A user database of an earlier release in place of gdbUser: the oldest (1.0.9) made from the master by SQL,
// any later one by running the ladder on it up to that version. The master TsanUsrM.mdb lies beside it.
class UserConvertTest : public ConvertTest {
protected:
    static void SetUpTestSuite() {
        ConvertTest::SetUpTestSuite();
        userMaster_ = new QTemporaryDir;
        BuildMasterFile("TsanUsrM", userMaster_->path(), kUserMasterDBFile);
    }
    static void TearDownTestSuite() {
        delete userMaster_;
        userMaster_ = nullptr;
        ConvertTest::TearDownTestSuite();
    }
    void SetUp() override {
        ConvertTest::SetUp();
        ASSERT_TRUE(QFile::copy(QDir(userMaster_->path()).filePath(kUserMasterDBFile), gsUserMasterDBPath));
    }

    // Replaces the user database with one at `version` (normalised), open as gdbUser.
    void oldUser(const QString& version, const QString& sql = QString()) {
        if (gdbUser.IsOpen()) gdbUser.Close();
        QFile::remove(gsUserDBPath);
        ASSERT_TRUE(QFile::copy(gsUserMasterDBPath, gsUserDBPath));
        MakeOldUser(gsUserDBPath);
        gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
        if (version != kOldest) {
            gsDBVersion = kOldest;
            gwsMain.BeginTrans();
            RunConversionSteps(gdbUser, UserConversionSteps(std::make_shared<QString>()), nullptr, version);
            WriteFileVersion(gdbUser, version);
            gwsMain.CommitTrans();
        }
        if (!sql.isEmpty()) {
            gdbUser.Close();
            ExecSql(gsUserDBPath, sql);
            gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
        }
    }
    // The first backup's name.
    QString backup() const { return file("TsanUser000_mdb.bak"); }
    // Every table's layout and rows, to tell whether a file is as it was.
    QStringList contents() {
        gdbUser.Close();
        QStringList all = layout(gsUserDBPath);
        dao::Database db = gwsMain.OpenDatabase(gsUserDBPath, false, true);
        for (const QString& table : db.TableNames())
            all << rows(db, "SELECT * FROM [" + table + "]");
        db.Close();
        gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
        return all;
    }

    static inline const QString kOldest = QStringLiteral("0001.0000.0009");

private:
    static inline QTemporaryDir* userMaster_ = nullptr;
};

} // namespace strovel::test
