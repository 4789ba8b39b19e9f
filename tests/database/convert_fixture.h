#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>

#include "database/convert/update.h"
#include "database/dbfiles.h"
#include "foundation/logging.h"
#include "foundation/settings.h"
#include "database/master_build.h"
#include "support/old_layouts.h"
#include "database/stored_files.h"
#include "support/scripted_prompts.h"

namespace strovel::test {

// Real system and user files open in gwsMain, and the master project and daily files beside them, from which the
// tests make files of earlier releases.
class ConvertTest : public StoredFilesTest {
protected:
    static void SetUpTestSuite() {
        StoredFilesTest::SetUpTestSuite();
        masters_ = new QTemporaryDir;
        BuildMasterFile("MastProj", masters_->path(), kMasterProjectFile);
        BuildMasterFile("MastDly", masters_->path(), kMasterDailyFile);
    }
    static void TearDownTestSuite() {
        delete masters_;
        masters_ = nullptr;
        StoredFilesTest::TearDownTestSuite();
    }
    void SetUp() override {
        StoredFilesTest::SetUp();
        ASSERT_TRUE(QFile::copy(master(kMasterProjectFile), gsMasterProjectPath));
        ASSERT_TRUE(QFile::copy(master(kMasterDailyFile), gsMasterDailyPath));
        gsUserIniFile = file("User.INI");
    }
    void TearDown() override {
        gsUserIniFile.clear();
        StoredFilesTest::TearDown();
    }

    static QString master(const QString& name) { return QDir(masters_->path()).filePath(name); }
    QString file(const QString& name) const { return QDir(folder()).filePath(name); }
    // A project file of an earlier release beside the masters.
    QString oldProject(const QString& version, const QString& name = "Old's Project.tsn") const {
        const QString path = file(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(master(kMasterProjectFile), path));
        MakeOldProject(path, version);
        // A project holds its Encoder's configuration, whose video mode decides the audio rates; its device
        // number came with release 1.5, and the capture mode's name is read by the 1.x steps.
        const QString mode = version < "0003.0000.0001" ? "525i/60" : "525i/59.94";
        if (version < "0001.0005.0020")
            ExecSql(path, QString("INSERT INTO Configuration (Name, \"Video Mode\", \"Capture Mode\") "
                                  "VALUES ('Job', '%1', 'GPI');").arg(mode));
        else
            ExecSql(path, QString("INSERT INTO Configuration (Device, Name, \"Video Mode\") VALUES (0, 'Job', '%1');")
                              .arg(mode));
        return path;
    }
    QString oldDaily(const QString& version, const QString& name = "Old's Roll.dly") const {
        const QString path = file(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(master(kMasterDailyFile), path));
        MakeOldDaily(path, version);
        return path;
    }
    static QByteArray bytes(const QString& path) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }
    // Every table of a file, field by field and index by index, as text to compare with another file's.
    static QStringList layout(const QString& path) {
        dao::Database db = gwsMain.OpenDatabase(path, false, true);
        QStringList lines;
        QStringList tables = db.TableNames();
        tables.sort(Qt::CaseInsensitive);
        for (const QString& table : tables) {
            const dao::TableDef def = db.TableDefs(table);
            for (const dao::Field& f : def.Fields)
                lines << QString("%1.%2 type %3 size %4 zero %5 required %6 attributes %7 default %8")
                             .arg(table, f.Name)
                             .arg(f.Type)
                             .arg(f.Size)
                             .arg(f.AllowZeroLength)
                             .arg(f.Required)
                             .arg(f.Attributes)
                             .arg(f.DefaultValue);
            QStringList indexes;
            for (const dao::Index& index : def.Indexes)
                indexes << QString("%1 index %2 (%3) primary %4 unique %5")
                               .arg(table, index.Name, index.Fields.join(','))
                               .arg(index.Primary)
                               .arg(index.Unique);
            indexes.sort();
            lines << indexes;
        }
        db.Close();
        return lines;
    }

private:
    static inline QTemporaryDir* masters_ = nullptr;
};

// The program log written to a file of the test's while this lives, warnings and errors only.
class WarningLog {
public:
    explicit WarningLog(const QString& path) : path_(path) {
        QFile::remove(path);
        gsLogFile.clear();
        InitLogFile(path);
        SetLogLevel(giLOG_WARNINGS);
    }
    ~WarningLog() {
        gsLogFile.clear();
        SetLogLevel(0);
    }
    // The W lines written so far.
    QStringList warnings() const {
        QFile log(path_);
        if (!log.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
        lines.removeIf([](const QString& line) { return !line.contains(" W "); });
        return lines;
    }

private:
    QString path_;
};

} // namespace strovel::test
