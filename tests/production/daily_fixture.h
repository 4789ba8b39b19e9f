#pragma once

#include "production/daily_settings.h"
#include "production/frmproddetail.h"
#include "production/frmproduction.h"
#include "shell/project_fixture.h"
#include "support/scoped_value.h"

#include <QStringList>

namespace strovel::test {

// A daily-roll file copied from the master, the Daily Roll window's hooks installed, the unit
// emulator on a pseudo-terminal (its Set Window Text messages recorded) and scripted prompts.
class DailyTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        dailyPath = folders.programFile("Roll12.dly");
        ASSERT_TRUE(QFile::copy(gsMasterDailyPath, dailyPath));
        QFile(dailyPath).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        gsDailyFile = dailyPath;
        gdbDaily = gwsMain.OpenDatabase(dailyPath);
        InstallDailyRollHooks();
    }
    void TearDown() override {
        RemoveDailyRollHooks();
        frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
        gbDetailOK = false;
        gbAddNew = false;
        ProjectTest::TearDown();
    }

    // Adds a take: "field=value" pairs, bound as parameters.
    void AddTake(const QStringList& fields) {
        QStringList names, marks;
        QVariantList values;
        for (const QString& pair : fields) {
            const int eq = pair.indexOf('=');
            names << "[" + pair.left(eq) + "]";
            marks << "?";
            values << pair.mid(eq + 1);
        }
        gdbDaily.Execute("INSERT INTO [Daily] (" + names.join(',') + ") VALUES (" + marks.join(',') + ")", values,
                         dao::dbFailOnError);
    }
    // n takes numbered 1..n, Scene "S<n>", Take "1", Use.
    void AddTakes(int n) {
        for (int i = 1; i <= n; ++i)
            AddTake({"Event Number=" + QString::number(i), "Scene=S" + QString::number(i), "Take=1", "Action=0"});
    }

    frmProduction& Open() {
        ShowDailyRollWindow();
        frmProduction* w = DailyRollWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    // One column of [Daily] in ID order, joined by "|" (Null as "~").
    QString Column(const QString& field) {
        dao::Recordset rs =
            gdbDaily.OpenRecordset("SELECT [" + field + "] FROM [Daily] ORDER BY [ID]", dao::dbOpenSnapshot);
        QStringList values;
        for (; !rs.Eof(); rs.MoveNext())
            values << (rs[0].isNull() ? QStringLiteral("~") : rs[0].toString());
        return values.join('|');
    }
    // The window's current record's field.
    static QString Current(frmProduction& w, const QString& field) { return w.Daily()[field].toString(); }

    // The Set Window Text messages the unit received since the last call: "9:12A".
    QStringList Sent() {
        QStringList sent;
        for (const UnitEmulator::Command& c : unit.commands())
            if (c.addr == 2 && c.cmd == 0x28 && !c.data.isEmpty())
                sent << QStringLiteral("%1:%2").arg(uint8_t(c.data[0])).arg(QString::fromLatin1(c.data.mid(1)));
        unit.clearCommands();
        return sent;
    }

    // Answers the record dialog by working its controls.
    void AnswerDetail(std::function<void(frmProdDetail&)> act) {
        prompts.answerWindow("frmProdDetail", [act = std::move(act)](ModalWindow& window) {
            auto* d = dynamic_cast<frmProdDetail*>(controls::FormOfModalWindow(window));
            EXPECT_NE(d, nullptr);
            if (d) act(*d);
            return 0;
        });
    }

    QString dailyPath;
    ScopedValue<DailyRollSettings> settings{gDailyRollSettings, DailyRollSettings{}};
};

} // namespace strovel::test
