// Which head-offset and parameter rows a telecine setup keeps when its setup window made rows under a
// typed name and was then saved under another name, or cancelled: worked through the windows over
// real files and the Encoder emulator, read at the database after each step.

#include "table_fixture.h"

#include "devices/frmparam.h"
#include "devices/frmparamdetail.h"
#include "support/window_driver.h"

#include <QRegularExpression>

namespace strovel::test {
namespace {

using namespace headoffset;

class SetupRowsTest : public HeadOffsetTableTest {
protected:
    SetupRowsTest() {
        InstallTelecineWindows();
        // "Gamma" holds learned offsets, "R&D Bay" none.
        AddSetup("Gamma");
        gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 1500 WHERE [Telecine] = 'Gamma'");
        AddSetup("R&D Bay");
        gdbUser.Execute("UPDATE [Head Offsets] SET [KeyKode Offset] = 0 WHERE [Telecine] = 'R&D Bay'");
        StartUnit(1024);
        gbVideo525 = true;
    }
    ~SetupRowsTest() override {
        gTelecineSetupsWindow = nullptr;
        gParametersWindow = {};
    }

    // Opens the list standing on `selected` and its setup window, to edit it or ("+") to add a copy,
    // and works the setup window with `act`, which ends it with OK or Cancel.
    void InSetup(const QString& selected, bool add, std::function<void(frmTelecineDetail&)> act) {
        AnswerSetupWindows(selected, add, std::move(act));
        ShowTelecineSetups();
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
    // Types the name; the window is activated again (as when the operator comes back to it from
    // another window) so that the buttons that want a name follow it.
    static void Name(frmTelecineDetail& d, const QString& name) {
        EXPECT_TRUE(d.txtTelecine.UserSetText(name));
        d.UserActivate();
    }
    // KK Head Offsets: types the offset into the 35 mm row of the perf orientation, then OK.
    void TypeOffset(frmTelecineDetail& d, const QString& gauge, const QString& offset) {
        prompts.answerWindow("frmHeadOffset", [gauge, offset](ModalWindow& window) {
            auto* t = dynamic_cast<HeadOffsetTable*>(controls::FormOfModalWindow(window));
            SelectGauge(*t, gauge);
            EXPECT_TRUE(t->tdgHeadOffsets.UserEditCell(t->tdgHeadOffsets.Row(), 3, offset));
            EXPECT_TRUE(t->btnOK.UserClick());
            return 0;
        });
        EXPECT_TRUE(d.btnKKHeadOffsets.UserClick());
    }
    // Parameters, "+", and OK on the parameter the window offers (the next parameter of the selected
    // row's class, value 0), which is stored and sent.
    void AddParameter(frmTelecineDetail& d) {
        prompts.answerWindow("frmParam", [this](ModalWindow&) {
            frmParam* list = ParameterListWindow();
            prompts.answerWindow("frmParamDetail", [](ModalWindow& window) {
                auto* detail = dynamic_cast<frmParamDetail*>(controls::FormOfModalWindow(window));
                detail->UserActivate();
                EXPECT_TRUE(detail->btnOK.UserClick());
                return 0;
            });
            int16_t key = '+';
            list->tdgParam.UserKeyPress(key);
            return 0;
        });
        EXPECT_TRUE(d.btnParameters.UserClick());
    }

    // The list standing on `selected` opens its setup window, to edit it or ("+") to add a copy; the
    // window is drawn and worked with keys and clicks by `operate`, which ends it.
    void OnScreenSetup(const QString& selected, bool add, const std::function<void(WindowDriver&)>& operate) {
        AnswerList(selected, add);
        prompts.answerWindow("frmTelecineDetail",
                             [operate](ModalWindow& window) { return DriveModal(window, operate); });
        ShowTelecineSetups();
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
    // KK Head Offsets in the drawn setup window; in the drawn table the offset is typed into the row
    // of 35 mm 4 perf, then OK.
    void TypeOffsetOnScreen(WindowDriver& setup, const QString& offset) {
        prompts.answerWindow("frmHeadOffset", [offset](ModalWindow& window) {
            return DriveModal(window, [&](WindowDriver& table) {
                int row = 0;
                while (row < table.rowCount("tdgHeadOffsets") && table.cell("tdgHeadOffsets", row, 1) != "35 mm 4 perf")
                    ++row;
                table.clickCell("tdgHeadOffsets", row, 3).type(offset).enter().click("btnOK");
            });
        });
        setup.click("btnKKHeadOffsets");
    }
    // Head-offset and parameter rows under a name that no setup has.
    static QStringList RowsOfNoSetup() {
        return Rows(gdbUser, "SELECT [Telecine] FROM [Head Offsets] WHERE [Telecine] NOT IN (SELECT [Name] FROM "
                             "[Telecine Setups]) GROUP BY [Telecine]") +
               Rows(gdbUser, "SELECT [Telecine Setup] FROM [Telecine Parameters] WHERE [Telecine Setup] NOT IN "
                             "(SELECT [Name] FROM [Telecine Setups]) GROUP BY [Telecine Setup]");
    }

    // What a setup holds: its number of head-offset rows, the 35 mm 4 perf offsets of 525i/60 at 30
    // frames (the upright and the reversed perf), and its parameters.
    static QString Holds(const QString& setup) {
        const QStringList offsets = HeadOffsets(setup);
        if (offsets.isEmpty() && Parameters(setup).isEmpty()) return QStringLiteral("nothing");
        QString text = QString::number(offsets.size()) + " rows";
        for (const char* gauge : {"FG354P", "FG354R"})
            text += QStringLiteral(", %1 %2").arg(gauge, Stored(setup, "525i/60", gauge, "FR3060I", "KeyKode Offset").toString());
        return text + "; " + Parameters(setup).join(", ");
    }
};

TEST_F(SetupRowsTest, RowsMadeUnderATypedNameFollowTheSavedNameAndGoWhenCancelled) {
    const int rows = static_cast<int>(HeadOffsets("Gamma").size());
    ASSERT_GT(rows, 0);
    const QString gammaParameters = Parameters("Gamma").join(", ");
    const auto holds = [&](int a, int b, const QString& parameters = QString()) {
        return QStringLiteral("%1 rows, FG354P %2, FG354R %3; ").arg(rows).arg(a).arg(b) +
               (parameters.isNull() ? gammaParameters : parameters);
    };
    const QString rdParameters = Parameters("R&D Bay").join(", ");

    const struct {
        const char* what;
        std::function<void()> work;
        std::vector<std::pair<QString, QString>> expected; // setup, what it holds
    } steps[] = {
        {"a name typed, its table's offset kept, the setup window cancelled",
         [&] {
             InSetup("Gamma", false, [&](frmTelecineDetail& d) {
                 Name(d, "Delta");
                 TypeOffset(d, "FG354P", "1111");
                 EXPECT_TRUE(d.btnCancel.UserClick());
             });
         },
         {{"Delta", "nothing"}, {"Gamma", holds(1500, 1500)}}},
        {"the setup's own change saved, then a rename with OK moves all of its rows",
         [&] {
             InSetup("Gamma", false, [&](frmTelecineDetail& d) {
                 TypeOffset(d, "FG354R", "2222");
                 EXPECT_TRUE(d.btnOK.UserClick());
             });
             InSetup("Gamma", false, [&](frmTelecineDetail& d) {
                 Name(d, "Delta");
                 EXPECT_TRUE(d.btnOK.UserClick());
             });
         },
         {{"Delta", holds(1500, 2222)}, {"Gamma", "nothing"}}},
        {"rows made under a name and cancelled do not go into a new setup of that name",
         [&] {
             InSetup("Delta", false, [&](frmTelecineDetail& d) {
                 Name(d, "Epsilon");
                 TypeOffset(d, "FG354P", "1111");
                 EXPECT_TRUE(d.btnCancel.UserClick());
             });
             InSetup("R&D Bay", true, [&](frmTelecineDetail& d) {
                 Name(d, "Epsilon");
                 EXPECT_TRUE(d.btnOK.UserClick());
             });
         },
         {{"Epsilon", holds(0, 0, rdParameters)}, {"R&D Bay", holds(0, 0, rdParameters)}}},
        {"offsets typed under one name follow the setup to the name it is saved under",
         [&] {
             InSetup("Delta", false, [&](frmTelecineDetail& d) {
                 Name(d, "Eta");
                 TypeOffset(d, "FG354P", "4321");
                 Name(d, "Theta");
                 EXPECT_TRUE(d.btnOK.UserClick());
             });
         },
         {{"Theta", holds(4321, 2222)}, {"Eta", "nothing"}, {"Delta", "nothing"}}},
        {"a parameter added under a typed name goes with Cancel and stays out of a later setup",
         [&] {
             InSetup("Theta", false, [&](frmTelecineDetail& d) {
                 Name(d, "Zeta");
                 AddParameter(d);
                 EXPECT_TRUE(d.btnCancel.UserClick());
             });
             InSetup("Theta", true, [&](frmTelecineDetail& d) {
                 Name(d, "Zeta");
                 EXPECT_TRUE(d.btnOK.UserClick());
             });
         },
         {{"Zeta", holds(4321, 2222)}, {"Theta", holds(4321, 2222)}}},
        {"the table's offset typed under the name saved wins over the setup's own",
         [&] {
             InSetup("Theta", false, [&](frmTelecineDetail& d) {
                 Name(d, "Kappa");
                 TypeOffset(d, "FG354P", "1111");
                 AddParameter(d);
                 EXPECT_TRUE(d.btnOK.UserClick());
             });
         },
         {{"Kappa", holds(1111, 2222,
                          "1/3 Film Timebase Trim - 3:2=0, 1/4 Class 1 Parameter 4=0, 5/12 Frame Pulse Delay=7")},
          {"Theta", "nothing"}}},
        {"rows made while adding follow the new setup, and go when the adding is cancelled",
         [&] {
             InSetup("R&D Bay", true, [&](frmTelecineDetail& d) {
                 Name(d, "Lambda");
                 TypeOffset(d, "FG354P", "777");
                 Name(d, "Mu");
                 EXPECT_TRUE(d.btnOK.UserClick());
             });
             InSetup("R&D Bay", true, [&](frmTelecineDetail& d) {
                 Name(d, "Nu");
                 TypeOffset(d, "FG354P", "888");
                 EXPECT_TRUE(d.btnCancel.UserClick());
             });
         },
         {{"Mu", holds(777, 0, rdParameters)}, {"Lambda", "nothing"}, {"Nu", "nothing"}}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.work();
        for (const auto& [setup, what] : step.expected)
            EXPECT_EQ(Holds(setup), what) << setup.toStdString();
    }
    EXPECT_EQ(Rows(gdbUser, "SELECT * FROM [Head Offsets] WHERE [Telecine] IS NULL OR [Telecine] = ''"), QStringList());
}

// Worked through the drawn windows: whatever names are typed in between, a setup's rows change only
// with its own window's OK, and Cancel and the close box leave every setup as it was.
TEST_F(SetupRowsTest, OnlyTheSetupWindowsOwnOKChangesASetup) {
    OnScreen screen;
    const QString gamma = Holds("Gamma");
    const QString rdBay = Holds("R&D Bay");
    ASSERT_TRUE(gamma.contains("FG354P 1500"));
    const struct {
        const char* what;
        std::function<void(WindowDriver&)> operate;
        QString gammaHolds;
    } cases[] = {
        {"another setup's name typed, an offset confirmed in the table, Cancel",
         [&](WindowDriver& w) {
             w.click("txtTelecine").type("R&D Bay");
             TypeOffsetOnScreen(w, "777");
             w.click("btnCancel");
         },
         gamma},
        {"a new name typed, an offset confirmed in the table, the close box",
         [&](WindowDriver& w) {
             w.click("txtTelecine").type("Iota");
             TypeOffsetOnScreen(w, "5555");
             w.window()->close();
         },
         gamma},
        {"a new name typed, an offset confirmed in the table, the name set back, OK",
         [&](WindowDriver& w) {
             w.click("txtTelecine").type("Iota");
             TypeOffsetOnScreen(w, "5555");
             w.click("txtTelecine").type("Gamma").click("btnOK");
         },
         QString(gamma).replace("FG354P 1500", "FG354P 5555")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnScreenSetup("Gamma", false, c.operate);
        EXPECT_EQ(Holds("Gamma"), c.gammaHolds);
        EXPECT_EQ(Holds("R&D Bay"), rdBay);
        EXPECT_EQ(Holds("Iota"), "nothing");
        EXPECT_EQ(RowsOfNoSetup(), QStringList());
    }
}

// A setup added as a copy goes to the unit with the copied setup's parameters, not the previous
// setup's values the unit still holds.
TEST_F(SetupRowsTest, AnAddedSetupIsSentWithItsParameters) {
    OnScreen screen;
    gdbUser.Execute("UPDATE [Telecine Parameters] SET [Value] = 300 WHERE [Telecine Setup] = 'R&D Bay' AND [Class] = 5 "
                    "AND [Parameter] = 12");
    unit.clearCommands();
    OnScreenSetup("R&D Bay", true, [](WindowDriver& w) { w.click("txtTelecine").type("Mu").click("btnOK"); });
    // Class 1 parameter 3 = 0 and class 5 parameter 12 = 300: parameter, class, the value low byte
    // first (the identity check's queries to address 15 left out).
    QStringList presets;
    for (const auto& c : unit.commands())
        if (c.addr != 15 && c.cmd == 0xC0) presets << QString::fromLatin1(c.data.toHex().toUpper());
    EXPECT_EQ(presets, QStringList({"030100000000", "0C052C010000"})) << Received().join(' ').toStdString();
    EXPECT_EQ(Parameters("Mu"), Parameters("R&D Bay"));
    EXPECT_EQ(HeadOffsets("Mu"), HeadOffsets("R&D Bay"));
    EXPECT_EQ(RowsOfNoSetup(), QStringList());
}

} // namespace
} // namespace strovel::test
