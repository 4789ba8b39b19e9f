/*
 * Gives each export test a writable copy of the project and user databases, opens the system
 * database where it stands, and puts the video globals in a known state. The constructor fills the
 * shared database globals, a test adds rows through AddEvent, and Export passes those rows from
 * OpenRoll to WriteEditingExport and returns the bytes for comparison. The globals are shared by
 * the whole process, so two such fixtures must not be alive at once. Events have to be added
 * before Export is called, because it queries the roll afresh each time.
 */
#pragma once

// A project copied from the master project file with the system and user databases beside it, a 1080p/24
// configuration with 30-frame output codes, scripted prompts, and helpers to add events to a roll and to
// export the roll into a file.

#include <QDir>
#include <QFile>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "configuration/config_globals.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "foundation/footage.h"
#include "platform/dao/dao.h"
#include "reports/editing_export.h"
#include "support/scoped_value.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

namespace strovel::test {

class ExportTest : public FolderTest {
protected:
    // The member initialisers at the end of the class run before this body, so the rates and the
    // standard are already set when the databases are opened.
    ExportTest() {
        gwsMain = dao::Workspace("MAINWS");
        const QDir programDir(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR));
        const auto copy = [&](const char* master, const char* name) {
            const QString path = folders.programFile(name);
            EXPECT_TRUE(QFile::copy(programDir.filePath(master), path)) << "build the masters first";
            // QFile::copy carries the master's permissions over, so a read-only master would give
            // a copy that the statements below could not change.
            QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return path;
        };
        gdbProject = gwsMain.OpenDatabase(copy("MastProj.mdb", "Project.tsn"));
        gdbUser = gwsMain.OpenDatabase(copy("TsanUsrM.mdb", "TsanUser.mdb"));
        // Opened in the program folder itself and read-only, so the tests share it without a copy.
        gdbSystem = gwsMain.OpenDatabase(programDir.filePath("TsanSys.mdb"), false, true);
        // The master's own rolls go first, which leaves VT01 as the one roll that AddEvent and
        // OpenRoll use by default.
        gdbProject.Execute("DELETE FROM [VT Rolls]");
        gdbProject.Execute("INSERT INTO [VT Rolls] ([VT Roll], [Transfer Date]) VALUES ('VT01', '2004-12-06')");
        gdbProject.Execute("UPDATE [Project] SET [Project Name] = 'Night Shoot', [Client Name] = 'Olvane Pictures', "
                           "[Description] = 'Dailies'");
        gdbUser.Execute("UPDATE [General] SET [Facility Name] = 'Bay Films'");
        // The trailing blank belongs to the value: ExportVideoStdText gives the same
        // five-character form.
        settings.videoStd = QStringLiteral("NTSC ");
        // The same order as the ORDER BY in OpenRoll; change the two together.
        settings.sortText = QStringLiteral("[VT Roll],[Event Number]");
        settings.videoUBSource = QStringLiteral("Time Code");
        settings.versionText = QStringLiteral("3.2.9");
    }
    // This body runs before the base class is torn down, so the copied files are closed while
    // their folder still belongs to the test. The databases close before the workspace that opened
    // them is dropped.
    ~ExportTest() override {
        gdbProject.Close();
        gdbUser.Close();
        gdbSystem.Close();
        gwsMain = dao::Workspace();
    }

    // Adds an event to VT01 (unless the fields name another roll); fields not named stay Null.
    void AddEvent(const QVariantMap& fields) {
        QVariantMap row = fields;
        if (!row.contains("VT Roll")) row["VT Roll"] = "VT01";
        QStringList names, marks;
        QVariantList values;
        // Names, marks and values grow in one pass over the map, so the n-th "?" always meets the
        // n-th column. The brackets are needed because column names hold blanks.
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            names << "[" + it.key() + "]";
            marks << "?";
            values << it.value();
        }
        gdbProject.Execute("INSERT INTO [Events] (" + names.join(",") + ") VALUES (" + marks.join(",") + ")", values);
    }

    // A plain sync event on an A frame: 35 mm 4 perf with KeyKode, picture and sound.
    QVariantMap SyncEvent(int number) {
        // The figures agree with each other: two seconds at 24 frames make 48 Video Frames, and
        // ABS Frames run from 1600 to 1648.
        return {{"Event Number", number},
                {"Video TC In", "01:00:00:00"},
                {"Video TC Out", "01:00:02:00"},
                {"Video Duration", "00:00:02:00"},
                {"Video Frames", 48},
                {"Video UB In", "01020304"},
                {"audio tc In", "10:00:00:00"},
                {"audio tc out", "10:00:02:00"},
                {"Audio Tracks", "12"},
                {"Sound Roll", "S01"},
                {"Camera Roll", "A001"},
                {"Film Gauge", "35 mm 4 perf"},
                {"Film Rate", "24 frames per second (24P)"},
                {"KeyKode In Prefix", "KU123456"},
                {"KeyKode In", "0100+00"},
                {"KeyKode Out Prefix", "KU123456"},
                {"KeyKode out", "0101+00"},
                {"ABS Frames In", 1600},
                {"ABS Frames Out", 1648}};
    }

    dao::Recordset OpenRoll(const QString& roll = "VT01") {
        // The roll goes in as a parameter, so an apostrophe in its name cannot break the
        // statement.
        return gdbProject.OpenRecordset("SELECT * FROM Events WHERE [VT Roll] = ? ORDER BY [VT Roll],[Event Number]",
                                        dao::dbOpenDynaset, 0, {roll});
    }

    // Writes the roll in the export list's format and gives the file's bytes.
    QByteArray Export(int format, const QString& roll = "VT01") {
        const QString path = folders.programFile("export.txt");
        dao::Recordset rs = OpenRoll(roll);
        {
            // The file is closed and destroyed before the bytes are read back. Each call reuses
            // the same name, so a later export replaces an earlier one.
            ExportFile file(path);
            EXPECT_TRUE(WriteEditingExport(format, file, rs, settings));
            EXPECT_TRUE(file.Close());
        }
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ScriptedPrompts prompts;
    ExportSettings settings;
    ScopedValue<QString> standard{gsVideoStandard, QStringLiteral("1080p/24")};
    // 24 pictures a second against 30 codes: every 4 frames of an event become 5 in a converted
    // code, so :04 is written as :05.
    ScopedValue<int16_t> frameRate{giVideoFrameRate, int16_t(24)};
    ScopedValue<int16_t> tcRate{giVideoTCRate, int16_t(30)};
    ScopedValue<int16_t> audioRate{giAudioTCRate, int16_t(30)};
    ScopedValue<bool> legacy{gbLegacyKeyKode, false};
    ScopedValue<bool> hd{gbHDResolution, true};
};

} // namespace strovel::test
