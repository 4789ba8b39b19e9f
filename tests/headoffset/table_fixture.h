#pragma once

// The head-offset tables over copies of the master files in a folder named with an apostrophe, the
// Encoder emulator on a pseudo-terminal, and the tables opened as the user opens them: from the
// telecine setup list's setup window.

#include "devices/telecine_fixture.h"

#include "configuration/film_telecine.h"
#include "devices/frmtelecine.h"
#include "devices/frmtelecinedetail.h"
#include "foundation/formsopen.h"
#include "headoffset/calibration_windows.h"
#include "headoffset/frmheadoffset.h"
#include "headoffset/frmhotest.h"
#include "livestatus/live_state.h"
#include "shell/window_hooks.h"

namespace strovel::test {

class HeadOffsetTableTest : public TelecineTest {
protected:
    HeadOffsetTableTest() {
        headoffset::InstallHeadOffsetWindows();
        glPermission |= giPERM_TELECINE_SETUPS;
        gaARRIOption[0] = true;
    }
    ~HeadOffsetTableTest() override {
        gHeadOffsetWindow = {};
        gTCHeadOffsetWindow = {};
        headoffset::gKeyKodeWizard = headoffset::gKeyKodeAdjust = nullptr;
        headoffset::gFilmTCWizard = headoffset::gFilmTCAdjust = nullptr;
        gbReadOnly = false;
        gsCurrentTelecine.clear();
        gbVideo525 = gbVideo625 = gbVideo1080p24 = gbVideo1080i60 = gbVideo1080i50 = gbVideo720p60 = false;
        gbHDResolution = false;
        gaARRIOption = {};
        ga3PerfOption = ga8PerfOption = ga65mmOption = ga2PerfOption = {};
        frmMDI().panDef.SetText(QString());
        frmMDI().panDef.SetForeColor(controls::vbWindowText);
        gaFormOpen = {};
        while (gwsMain.TransactionLevel() > 0)
            gwsMain.Rollback();
    }

    // The Encoder emulator as COM1 in the Select state.
    void StartUnit(int16_t hardwareId = 1024) { StartSerialUnit(hardwareId, hardwareId); }

    // The commands the unit received as "CMD:DATA" in hexadecimal (queries of address 15 included).
    QStringList Received() const {
        QStringList out;
        for (const auto& c : unit.commands())
            out << QString::number(c.cmd, 16).toUpper() + QLatin1Char(':') + QString::fromLatin1(c.data.toHex().toUpper());
        return out;
    }

    // How the setup window ends once the window it opened has closed: the table's changes reach the
    // setup only with its OK.
    enum class SetupEnd { Cancel, OK };

    // Opens the list as the main window does, the setup in its setup window, presses the head-offset
    // button of the kind ("KeyKode", "ARRI", "Matrix") and works the table window it opens with `act`;
    // a warning the table shows while it loads is answered with OK.
    void InTable(const QString& setup, const QString& kind, std::function<void(headoffset::HeadOffsetTable&)> act,
                 const QString& loadWarning = QString(), SetupEnd end = SetupEnd::Cancel) {
        InSetupWindow(setup, end, [kind](frmTelecineDetail& d) {
            controls::CommandButton& button = kind == "KeyKode" ? d.btnKKHeadOffsets
                                              : kind == "ARRI"  ? d.btnARRIOffsets
                                                                : d.btnMatrixOffsets;
            EXPECT_TRUE(button.UserClick());
        });
        if (!loadWarning.isEmpty()) prompts.answerMsgDialog("OK", loadWarning);
        prompts.answerWindow(kind == "KeyKode" ? "frmHeadOffset" : "frmTCHeadOffset", [act](ModalWindow& window) {
            auto* table = dynamic_cast<headoffset::HeadOffsetTable*>(controls::FormOfModalWindow(window));
            EXPECT_NE(table, nullptr);
            if (table) act(*table);
            return 0;
        });
        ShowTelecineSetups();
        EXPECT_EQ(headoffset::HeadOffsetTableWindow(), nullptr) << "the opener released the window";
    }
    // Opens the list and the setup's window and works it with `act`; the setup window ends after.
    void InSetupWindow(const QString& setup, std::function<void(frmTelecineDetail&)> act) {
        InSetupWindow(setup, SetupEnd::Cancel, std::move(act));
    }
    void InSetupWindow(const QString& setup, SetupEnd end, std::function<void(frmTelecineDetail&)> act) {
        AnswerSetupWindows(setup, false, [act, end](frmTelecineDetail& d) {
            act(d);
            (end == SetupEnd::OK ? d.btnOK : d.btnCancel).Click();
        });
    }
    // Answers the list, standing on `selected`, and its setup window, opened to edit that setup or
    // ("+") to add a copy of it; `act` works the setup window.
    void AnswerSetupWindows(const QString& selected, bool add, std::function<void(frmTelecineDetail&)> act) {
        AnswerList(selected, add);
        prompts.answerWindow("frmTelecineDetail", [act](ModalWindow& window) {
            auto* d = dynamic_cast<frmTelecineDetail*>(controls::FormOfModalWindow(window));
            EXPECT_NE(d, nullptr);
            if (!d) return 0;
            d->UserActivate();
            act(*d);
            return 0;
        });
    }
    // Answers the list: it stands on `selected` and opens its setup window to edit that setup or
    // ("+") to add a copy of it.
    void AnswerList(const QString& selected, bool add) {
        prompts.answerWindow("frmTelecine", [selected, add](ModalWindow& window) {
            auto* list = dynamic_cast<frmTelecine*>(controls::FormOfModalWindow(window));
            dao::Recordset& setups = list->Setups();
            for (setups.MoveFirst(); !setups.Eof(); setups.MoveNext())
                if (setups["Name"].toString() == selected) break;
            list->dbTelecine.Sync();
            if (add) {
                int16_t key = '+';
                list->tdgTelecine.UserKeyPress(key);
            } else {
                gbAddNew = false;
                list->EditTelecineSetup();
            }
            return 0;
        });
    }

    // The rows a table lists: "standard gauge rate offset" each, in grid order.
    static QStringList Listed(headoffset::HeadOffsetTable& t) {
        QStringList rows;
        controls::Grid& g = t.tdgHeadOffsets;
        for (int r = 0; r < g.RowCount(); ++r)
            rows << QStringList{g.CellValue(r, 0).toString(), g.CellValue(r, 1).toString(), g.CellValue(r, 2).toString(),
                                g.CellValue(r, 3).toString()}
                        .join(' ');
        return rows;
    }
    // One head-offset field of a setup's row.
    static QVariant Stored(const QString& setup, const QString& standard, const QString& gauge, const QString& rate,
                           const QString& field) {
        dao::Recordset rs = gdbUser.OpenRecordset(
            "SELECT * FROM [Head Offsets] WHERE [Telecine] = ? AND [Video Standard] = ? AND [Film Gauge] = ? AND "
            "[Film Rate] = ?",
            dao::dbOpenSnapshot, dao::dbReadOnly, {setup, standard, gauge, rate});
        return rs.Eof() ? QVariant(QStringLiteral("<none>")) : rs[field];
    }
    // Makes the row with the gauge current.
    static void SelectGauge(headoffset::HeadOffsetTable& t, const QString& gauge) {
        controls::Grid& g = t.tdgHeadOffsets;
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.CellValue(r, 1).toString() == gauge) {
                g.UserSelectCell(r, 3);
                return;
            }
        ADD_FAILURE() << "no row of " << gauge.toStdString();
    }
};

} // namespace strovel::test
