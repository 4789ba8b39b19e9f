#pragma once

#include "configuration/config_globals.h"
#include "database/checkwindows.h"
#include "database/dbfiles.h"
#include "events/frmevents.h"
#include "foundation/formsopen.h"
#include "foundation/settings.h"
#include "foundation/texteditor.h"
#include "platform/controls/controls.h"
#include "platform/dao/dao.h"
#include "platform/report/report_control.h"
#include "reports/frmreports.h"
#include "shell/main_window_controls.h"
#include "support/pdf_tools.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QVariantMap>
#include <QWidget>
#include <gtest/gtest.h>

namespace strovel::test {

// A project copied from the master project file with the system and user databases beside it, the
// shipped report definitions in the program folder's reports folder, a 30-frame NTSC configuration
// and scripted prompts. Each test makes the rolls and events it needs.
class ReportsTest : public FolderTest {
protected:
    ReportsTest() {
        gwsMain = dao::Workspace("MAINWS");
        const QDir build(QStringLiteral(STROVEL_BUILD_PROGRAM_DIR));
        gsMasterProjectPath = build.filePath("MastProj.mdb");
        gsSystemDBPath = build.filePath("TsanSys.mdb");
        gsUserDBPath = folders.programFile("TsanUser.mdb");
        projectPath = folders.programFile("Project.tsn");
        for (const auto& [from, to] : {std::pair{gsMasterProjectPath, projectPath},
                                       std::pair{build.filePath("TsanUsrM.mdb"), gsUserDBPath}}) {
            EXPECT_TRUE(QFile::copy(from, to)) << "build the masters first";
            QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QDir().mkpath(folders.programFile("reports"));
        for (const QString& name : QDir(build.filePath("reports")).entryList({"*.rpt"}))
            QFile::copy(build.filePath("reports/" + name), folders.programFile("reports/" + name));
        gsProjectFile = projectPath;
        gdbProject = gwsMain.OpenDatabase(projectPath);
        gdbProject.Execute("DELETE FROM [VT Rolls]");
        gdbProject.Execute("UPDATE [Project] SET [Project Name] = 'Harbour Lights', [Client Name] = 'North Films', "
                           "[Telecine Operator] = 'Ann', [Assistant Editor] = 'O''Brien'");
        gdbSystem = gwsMain.OpenDatabase(gsSystemDBPath, false, true);
        gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
        gdbUser.Execute("UPDATE [General] SET [Facility Name] = 'Studio Nord'");
        gsIniFile = folders.programFile("Strovel.ini");
        gsUserIniFile = folders.programFile("User.INI");
        SetVideo("NTSC", 30);
        frmMDI().Timer1.SetEnabled(true);
        ResetReportControl();
        previousOpener = SetTextEditorOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    ~ReportsTest() override {
        for (QWidget* w : report::TopLevelWindows("Report Preview"))
            w->close();
        QApplication::processEvents();
        SetTextEditorOpener(previousOpener);
        UnloadEventLogWindow();
        gdbProject.Close();
        gdbSystem.Close();
        gdbUser.Close();
        gsProjectFile.clear();
        gsVideoStandard.clear();
        giVideoFrameRate = giVideoTCRate = 0;
        gaFormOpen = {};
        gbDevMode = false;
        gbReportMode = false;
        frmMDI().Timer1.SetEnabled(false);
        ResetReportControl();
        gwsMain = dao::Workspace();
    }

    // The main window's report control as the program starts it: no printer chosen, nothing set.
    static void ResetReportControl() {
        report::ReportControl& control = frmMDI().Report1;
        control.~ReportControl();
        new (&control) report::ReportControl();
    }
    static void SetVideo(const QString& standard, int frameRate) {
        gsVideoStandard = standard;
        giVideoFrameRate = int16_t(frameRate);
        giVideoTCRate = int16_t(frameRate == 24 ? 30 : frameRate);
    }
    void AddRoll(const QString& id, const QVariant& description = QString()) {
        gdbProject.Execute("INSERT INTO [VT Rolls] ([VT Roll], [Description], [Transfer Date]) VALUES (?, ?, ?)",
                           {id, description.isNull() ? QVariant() : description, QDateTime(QDate(2026, 3, 9), {})},
                           dao::dbFailOnError);
    }
    // Adds an event row from field values; returns its [Event ID].
    qint64 AddEvent(const QVariantMap& fields) {
        dao::Recordset rs = gdbProject.OpenRecordset("Events", dao::dbOpenDynaset);
        rs.AddNew();
        const qint64 id = rs["Event ID"].toLongLong();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            rs.SetField(it.key(), it.value());
        rs.Update();
        return id;
    }
    // A plain event of a roll: number, In, Out and duration.
    qint64 AddTake(const QString& roll, int number, const QString& in, const QString& out, const QString& duration,
                   QVariantMap more = {}) {
        QVariantMap fields{{"VT Roll", roll},
                           {"Event Number", number},
                           {"Video TC In", in},
                           {"Video TC Out", out},
                           {"Video Duration", duration},
                           {"Video TC Drop", false},
                           {"Film Gauge", "35 mm 4 perf"},
                           {"Film Rate", "24 frames per second (60i)"},
                           {"Scene", "12A"},
                           {"Take", QString::number(number)}};
        fields.insert(more); // the caller's values win
        return AddEvent(fields);
    }
    // The event log on a roll choice (0 "ALL").
    static frmEvents& LogOn(int index) {
        frmEvents& log = OpenEventLogWindow();
        log.cmbVTRoll.SetListIndex(index);
        return log;
    }
    // The dialog, loaded in a mode.
    std::unique_ptr<frmReports> Dialog(bool reportMode) {
        gbReportMode = reportMode;
        auto dialog = std::make_unique<frmReports>();
        dialog->Show(); // as the modal opening shows it; without a screen host the call returns at once
        return dialog;
    }
    QString Definition(const QString& name = "events_by_vt_roll.rpt") const {
        return folders.programFile("reports/" + name);
    }
    static QByteArray FileBytesOf(const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // One field of every [TEMP_REPORT] row of the scratch project, in the order written, joined with "|".
    QString TempReportColumn(const QString& field) const {
        dao::Workspace ws("CHECK");
        dao::Database db = ws.OpenDatabase(folders.programFile("tempproj.tsn"), false, true);
        auto rs = db.OpenRecordset("SELECT [" + field + "] AS F FROM [TEMP_REPORT]", dao::dbOpenSnapshot);
        QStringList values;
        for (; !rs.Eof(); rs.MoveNext())
            values << rs["F"].toString();
        return values.join('|');
    }

    QString projectPath;
    QStringList opened;
    std::function<bool(const QString&)> previousOpener;
    ScriptedPrompts prompts;
};

} // namespace strovel::test
