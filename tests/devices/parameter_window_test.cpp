// The device parameter list and window: views, defaults, the value check on GPIO pins, retired
// pairs, read-only mode and where a stored parameter is sent.

#include "telecine_fixture.h"

#include "configuration/film_telecine.h"
#include "devices/frmparam.h"
#include "devices/frmparamdetail.h"
#include "devices/frmtelecine.h"
#include "foundation/formposition.h"
#include "foundation/frmmsgdialog.h"
#include "shell/main_window_hooks.h"
#include "shell/window_hooks.h"
#include "support/layout_check.h"
#include "support/window_driver.h"

#include <QLabel>
#include <QLineEdit>

namespace strovel::test {
namespace {

// A test opens the list with OpenList, queues what should happen in the parameter window with
// InDetail, then calls AddParameter or EditParameter, which runs the queued steps while that
// window is up. The view's name picks the rows: a setup such as "S" shows its own parameters,
// while "Encoder Parameters" and "Glimmercast Parameters" show the system parameters.
class ParameterWindowTest : public TelecineTest {
protected:
    // Slot 0, the Encoder, is the current unit, and the link counts as selected. A test that wants
    // a missing link or another kind of hardware changes these values itself.
    ParameterWindowTest() {
        glPermission |= giPERM_TELECINE_SETUPS;
        gaHardwareID = {0x4100, 512};
        giCommState = giCOMM_SELECT;
        giCurrentDevice = 0;
    }
    // The list may never have been opened, or the test may have unloaded it already, so both are
    // checked. The globals are put back because they outlive the fixture and would carry a view or
    // read-only mode into the next test.
    ~ParameterWindowTest() override {
        if (list && list->Loaded()) list->UnloadForm();
        list.reset();
        gsCurrentTelecine.clear();
        gbReadOnly = false;
        gbAddNew = false;
    }
    // The view must be set before LoadForm, which reads the rows for it. A second call builds the
    // new list before the old one is destroyed, so unload the old one first, and do not use the
    // earlier reference afterwards.
    frmParam& OpenList(const QString& view) {
        gsCurrentTelecine = view;
        list = std::make_unique<frmParam>();
        list->LoadForm();
        return *list;
    }
    static frmParamDetail& Detail(ModalWindow& window) {
        auto* detail = dynamic_cast<frmParamDetail*>(controls::FormOfModalWindow(window));
        EXPECT_NE(detail, nullptr);
        return *detail;
    }
    // The steps run later, inside AddParameter or EditParameter, so act is captured by copy.
    // UserActivate comes first, so that act finds the window as its activation leaves it.
    void InDetail(std::function<void(frmParamDetail&)> act) {
        prompts.answerWindow("frmParamDetail", [act](ModalWindow& window) {
            frmParamDetail& d = Detail(window);
            d.UserActivate();
            act(d);
            return 0;
        });
    }
    // Moves the list to the row of the class and parameter.
    static void SelectRow(frmParam& l, int cls, int parameter) {
        // The search moves the recordset only; Sync then brings the list to the same row. If the
        // pair is missing, the assertion leaves this helper but not the test that called it.
        dao::Recordset& rs = l.Parameters();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs["Class"].toInt() == cls && rs["Parameter"].toInt() == parameter) break;
        ASSERT_FALSE(rs.Eof());
        l.dbParam.Sync();
    }
    // Gives each row as class/parameter=value, for example "5/12=-1". It reads the cells' text, so
    // the value appears in the mode the list is showing, decimal or hexadecimal.
    static QStringList ValueColumn(frmParam& l) {
        QStringList values;
        for (int row = 0; row < l.tdgParam.RowCount(); ++row)
            values << l.tdgParam.CellText(row, 0) + "/" + l.tdgParam.CellText(row, 1) + "=" +
                          l.tdgParam.CellText(row, 3);
        return values;
    }
    // Types a value and leaves the box, answering the refusal when one is expected.
    void EnterValue(frmParamDetail& d, const QString& text, const QString& refusal = QString()) {
        // The value is checked as the focus leaves the box, not as the text changes. The refusal's
        // answer is therefore queued before the focus moves to the description.
        d.txtValue.SetFocus();
        d.txtValue.SetText(text);
        if (!refusal.isEmpty()) prompts.answerMsgDialog("OK", refusal);
        d.txtDescription.SetFocus();
    }

    std::unique_ptr<frmParam> list;
};

// The rows are stored as 5/12 then 3/7 and must come out ordered by class. 4660 is 0x1234, and -1
// fills all 32 bits.
TEST_F(ParameterWindowTest, ViewsShowTheirRowsWithValuesInEitherMode) {
    SetParameter("S", 5, 12, -1);
    SetParameter("S", 3, 7, 4660);
    frmParam& l = OpenList("S");
    EXPECT_EQ(l.Caption(), "Telecine Setup Parameters");
    EXPECT_EQ(ValueColumn(l), QStringList({"3/7=4660", "5/12=-1"}));
    EXPECT_TRUE(l.optHex.UserClick());
    EXPECT_EQ(ValueColumn(l), QStringList({"3/7=&H1234", "5/12=&HFFFFFFFF"}));
    l.UnloadForm();

    // The first list was left in hexadecimal, yet "25/0=0" is expected here, so a newly opened
    // list starts in decimal. Class 25 belongs to the Encoder's view and class 15 to the
    // Glimmercast's.
    const QStringList encoder = ValueColumn(OpenList("Encoder Parameters"));
    EXPECT_EQ(list->Caption(), "Encoder System Parameters");
    EXPECT_TRUE(encoder.contains("25/0=0"));
    EXPECT_FALSE(encoder.join(' ').contains("15/"));
    list->UnloadForm();
    const QStringList glimmercast = ValueColumn(OpenList("Glimmercast Parameters"));
    EXPECT_TRUE(glimmercast.contains("15/0=0"));
    EXPECT_TRUE(glimmercast.contains("0/3=-1")) << "a class of both units shows in both lists";
    EXPECT_FALSE(glimmercast.join(' ').contains("25/"));
}

TEST_F(ParameterWindowTest, NewParameterDefaults) {
    frmParam& l = OpenList("Empty");
    // An empty list: Edit does nothing, Delete says so.
    l.EditParameter();
    prompts.answerMsgDialog("OK", "There are no Parameters to delete");
    l.DeleteParameter();
    // With no row to go by, the window proposes 25/1. The description counts pins from 1 and
    // parameters from 0, so parameter 1 is "GPIO Pin 2".
    InDetail([](frmParamDetail& d) {
        EXPECT_EQ(d.Caption(), "Add Parameter");
        EXPECT_EQ(d.txtClass.Text(), "25");
        EXPECT_EQ(d.txtParameter.Text(), "1");
        EXPECT_EQ(d.txtDescription.Text(), "GPIO Pin 2");
        EXPECT_EQ(d.txtValue.Text(), "0");
        EXPECT_FALSE(d.btnApply.Visible());
        EXPECT_TRUE(d.btnCancel.UserClick());
    });
    l.AddParameter();
    l.UnloadForm();

    SetParameter("S", 5, 9, 0);
    frmParam& s = OpenList("S");
    // With a row present, its class is kept and the next parameter proposed: 5/9 leads to 5/10.
    // Cancel must leave 5/9 as the only row.
    InDetail([](frmParamDetail& d) {
        EXPECT_EQ(d.txtClass.Text(), "5");
        EXPECT_EQ(d.txtParameter.Text(), "10");
        EXPECT_EQ(d.txtDescription.Text(), "Class 5 Parameter 10");
        EXPECT_TRUE(d.btnCancel.UserClick());
    });
    s.AddParameter();
    EXPECT_EQ(ValueColumn(s), QStringList({"5/9=0"}));
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// The parameter's stored description is data: the drawn window shows an "&" in it as it stands.
TEST_F(ParameterWindowTest, TheStoredDescriptionShowsItsAmpersand) {
    frmParam& l = OpenList("Empty");
    InDetail([](frmParamDetail& d) {
        ShownForm shown(d);
        // The captions are set once the window is drawn, so they also have to reach a label that
        // already exists.
        d.lblDescription.SetCaption("Trim & Phase");
        auto* label = shown.window()->findChild<QLabel*>("lblDescription");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Trim & Phase");
        // An ampersand right before a letter is how a caption marks its access key, as in
        // "Acti&vate", so this form is tried as well as the one between spaces.
        d.lblDescription.SetCaption("R&D Bay");
        EXPECT_EQ(label->text(), "R&D Bay");
        EXPECT_TRUE(d.btnCancel.UserClick());
    });
    l.AddParameter();
}

// The description box shows its 40 characters ("Film Timebase Trim - 3:2" whole).
TEST_F(ParameterWindowTest, DescriptionBoxHoldsItsFortyCharacters) {
    frmParam& l = OpenList("Empty");
    InDetail([](frmParamDetail& d) {
        d.txtDescription.SetText("Film Timebase Trim - 3:2");
        ShownForm shown(d);
        auto* box = shown.window()->findChild<QLineEdit*>("txtDescription");
        ASSERT_NE(box, nullptr);
        const QFontMetrics metrics(box->font());
        // Takes 4 pixels off each side of the box, so the text has to fit with some margin and not
        // just touch the edges.
        const int inside = box->contentsRect().width() - 2 * 4;
        EXPECT_GE(inside, metrics.horizontalAdvance("Film Timebase Trim - 3:2"));
        EXPECT_GE(inside, metrics.averageCharWidth() * 40);
        EXPECT_TRUE(LayoutProblems(d, shown.window()).isEmpty())
            << LayoutProblems(d, shown.window()).join("\n").toStdString();
        EXPECT_TRUE(d.btnCancel.UserClick());
    });
    l.AddParameter();
}

TEST_F(ParameterWindowTest, GpioPinsAreHeldToTheirFunctions) {
    // Changes the description of one row for value 0, so that an input and an output pin differ at
    // that value. Parameter 15/1 must then show "Input: Not Used" and 15/3 "Output: Output idle";
    // a lookup by value alone could not give both.
    gdbSystem.Execute("UPDATE [Orig GPIO Pins] SET [Description] = 'Output idle' WHERE [Device] = 1 AND "
                      "[Parameter Value] = 0 AND rowid = (SELECT MAX(rowid) FROM [Orig GPIO Pins] WHERE [Device] = 1 "
                      "AND [Parameter Value] = 0)");
    frmParam& l = OpenList("Glimmercast Parameters");
    giCommState = giCOMM_NOCOMM; // nothing reaches a unit here
    giAckTimeout = 50;
    SelectRow(l, 15, 1);
    InDetail([this](frmParamDetail& d) {
        EXPECT_EQ(d.frmDescription.Caption(), "GPIO Pin Function");
        // -255 and 0 are the two ends of the range, and both must pass without a message.
        EnterValue(d, "-255");
        EnterValue(d, "0");
        EXPECT_EQ(d.lblDescription.Caption(), "Input: Not Used");
        EnterValue(d, "1", "Parameter value is greater than maximimum permitted value ( 0 )");
        EXPECT_EQ(d.valueState, "2");
        // OK is a new attempt: it says why again and keeps the window open.
        prompts.answerMsgDialog("OK", "Parameter value is greater than maximimum permitted value ( 0 )");
        EXPECT_TRUE(d.btnOK.UserClick());
        EXPECT_EQ(d.result, "2");
        EnterValue(d, "-2");
        EXPECT_EQ(d.lblDescription.Caption(), "Input: Frame Grab");
        // -200 lies within the limits but has no function of its own. It is accepted and described
        // as undefined, not refused.
        EnterValue(d, "-200");
        EXPECT_EQ(d.lblDescription.Caption(), "Input: Undefined function");
        // The arrows stop at the limits.
        EnterValue(d, "0");
        // One step up from 0 would be 1, which this pin does not allow, so the text stays at 0.
        d.updnValue.UserUp();
        EXPECT_EQ(d.txtValue.Text(), "0");
        EXPECT_TRUE(d.btnCancel.UserClick());
    });
    l.EditParameter();
    // Parameter 3 is an output pin with the range 0 to 1024, so here the negative value is the one
    // refused.
    SelectRow(l, 15, 3);
    InDetail([this](frmParamDetail& d) {
        EnterValue(d, "-1", "Parameter value is less than minimum permitted value ( 0 )");
        EnterValue(d, "0");
        EXPECT_EQ(d.lblDescription.Caption(), "Output: Output idle");
        EXPECT_TRUE(d.btnCancel.UserClick());
    });
    l.EditParameter();
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// A refused value says why on every click that tries to leave it (Cancel twice, then OK), each click refused
// once; the window stays open with the focus in the value until Esc, and nothing is stored.
TEST_F(ParameterWindowTest, EveryRefusedClickSaysWhyOnce) {
    SetParameter("S", 5, 12, 7);
    frmParam& l = OpenList("S");
    const QStringList before = Parameters("S");
    OnScreen screen;
    prompts.answerWindow("frmParamDetail", [](ModalWindow& window) {
        return DriveModal(window, [](WindowDriver& w) {
            // End puts the cursor behind the stored 7, so the box holds "7abc", which is not a
            // decimal number.
            w.click("txtValue").key(Qt::Key_End).type("abc");
            // Cancel is clicked twice to show that a refusal does not wear off: the second click
            // is held back just like the first.
            for (const char* button : {"btnCancel", "btnCancel", "btnOK"}) {
                w.click(button);
                EXPECT_EQ(w.focused(), "txtValue") << button;
                EXPECT_TRUE(w.visible("btnCancel")) << button;
            }
            w.esc();
        });
    });
    for (int i = 0; i < 4; ++i)
        prompts.answerMsgDialog("OK", "Decimal values must contain 0-9 only");
    l.EditParameter();
    // No answer left over means that each refusal came; the count of prompts below shows that none
    // came twice.
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(prompts.asked().size(), 5u) << "the window, a refusal for each click and one as Esc leaves the box";
    EXPECT_EQ(Parameters("S"), before);
}

TEST_F(ParameterWindowTest, ARetiredPairIsNeitherStoredNorSent) {
    // A working link is needed here, or the zero count of 0xC0 commands below would prove nothing.
    StartNetworkUnit(0, 0x4100);
    frmParam& l = OpenList("S");
    const QStringList before = AllSetupTables();
    InDetail([this](frmParamDetail& d) {
        d.txtClass.SetText("1");
        d.txtParameter.SetText("20");
        EXPECT_TRUE(d.btnOK.UserClick());
        // Queued after the click on OK, because the list refuses the pair once the parameter
        // window has finished.
        prompts.answerMsgDialog("OK", "This parameter has been retired and cannot be used");
    });
    l.AddParameter();
    EXPECT_EQ(AllSetupTables(), before);
    EXPECT_EQ(unit.commandCount(0xC0), 0);
    EXPECT_EQ(prompts.unanswered(), 0u);
}

TEST_F(ParameterWindowTest, ClassAndParameterMustBeBytesBeforeAnyQuery) {
    frmParam& l = OpenList("S");
    const QStringList before = AllSetupTables();
    // 256 and -1 are numbers that do not fit a byte. The quoted text would change the meaning of a
    // query built from it, so the class has to be turned into a number before any query runs.
    for (const char* bad : {"256", "1' OR '1'='1", "-1"}) {
        InDetail([this, bad](frmParamDetail& d) {
            d.txtClass.SetText(bad);
            EXPECT_TRUE(d.btnOK.UserClick());
            prompts.answerMsgDialog("OK", "Unexpected error saving Parameters.");
        });
        l.AddParameter();
    }
    EXPECT_EQ(AllSetupTables(), before);
    EXPECT_EQ(prompts.unanswered(), 0u);
}

TEST_F(ParameterWindowTest, ReadOnlyChangesNothing) {
    // Set before the list opens, because the checks on the toolbar and buttons follow straight
    // after loading.
    gbReadOnly = true;
    SetParameter("S", 5, 12, 1);
    frmParam& l = OpenList("S");
    EXPECT_FALSE(l.Toolbar1.Visible());
    EXPECT_FALSE(l.btnEdit.Visible());
    EXPECT_FALSE(l.optHex.Enabled());
    const QStringList before = AllSetupTables();
    // The keys, the double click and Enter need no button, so hiding the buttons alone would not
    // stop them. No answer is queued, so a window opened by one of them would have nothing to meet
    // it.
    for (int16_t key : {int16_t('+'), int16_t('-')}) {
        int16_t k = key;
        l.tdgParam.UserKeyPress(k);
    }
    l.tdgParam.UserDoubleClick();
    EXPECT_FALSE(l.PressEnter());
    EXPECT_EQ(AllSetupTables(), before);
    EXPECT_EQ(prompts.unanswered(), 0u);
}

// The test never sets gbReadOnly, so the hidden toolbar and Edit button show that the editor
// itself opens the list read-only.
TEST_F(ParameterWindowTest, TheConfigurationEditorOpensTheSetupsParametersReadOnly) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    InstallTelecineWindows();
    // The expectations inside the answer run only if the window opens. This flag makes the test
    // fail when it does not.
    bool shown = false;
    prompts.answerWindow("frmParam", [&](ModalWindow&) {
        frmParam* l = ParameterListWindow();
        EXPECT_NE(l, nullptr);
        if (!l) return 0;
        shown = true;
        EXPECT_EQ(l->Caption(), "Telecine Setup Parameters");
        EXPECT_FALSE(l->Toolbar1.Visible());
        EXPECT_FALSE(l->btnEdit.Visible());
        EXPECT_EQ(l->dbParam.RowCount(), 2);
        return 0;
    });
    f.btnParameters.Click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(ParameterListWindow(), nullptr);
    // The hooks are globals set by InstallTelecineWindows and are cleared so that later tests
    // start without them.
    gTelecineSetupsWindow = nullptr;
    gParametersWindow = {};
}

// Opened from another window (the options window), the list stands off it, inside the screen.
TEST_F(ParameterWindowTest, TheListOpensOffTheWindowThatOpenedIt) {
    struct Opener : controls::Form {
        Opener() : Form("frmOpener", controls::FormKind::Dialog) {}
    } opener;
    opener.LoadForm();
    opener.Move(0, 0, 9000, 6000);
    opener.SetVisible(true);
    InstallTelecineWindows();
    gsCurrentTelecine = "Encoder Parameters";
    // Filled while the list is up, since ParameterListWindow no longer has a form to measure once
    // show has returned.
    QRect place;
    prompts.answerWindow("frmParam", [&](ModalWindow&) {
        if (const frmParam* l = ParameterListWindow()) place = QRect(l->Left(), l->Top(), l->Width(), l->Height());
        return 0;
    });
    gParametersWindow.show();
    // The clearing up comes before the assertion, which would leave the test at once and keep the
    // hooks installed for the next one.
    opener.UnloadForm();
    gTelecineSetupsWindow = nullptr;
    gParametersWindow = {};
    // An empty rectangle means the list never opened. It has to be ruled out first, because an
    // empty rectangle intersects nothing and would pass the next check.
    ASSERT_FALSE(place.isEmpty());
    EXPECT_FALSE(place.intersects(QRect(0, 0, 9000, 6000))) << place.x() << "," << place.y();
    EXPECT_TRUE(ScreenTwips().contains(place)) << place.x() << "," << place.y();
}

TEST_F(ParameterWindowTest, ASetupsParameterGoesToTheCurrentUnitOnly) {
    SetParameter("S", 25, 3, 0);
    StartNetworkUnit(0, 0x4100);
    // The Glimmercast on COM12 gets nothing.
    UnitEmulator glimmer;
    MapPort(12, glimmer);
    glimmer.start();
    // The Glimmercast gets a row, a tag and a serial link, so it could be reached. Its empty
    // command list then shows that the message was held to the current unit, slot 0.
    frmMDI().btnDevices(1).SetTag(QString::number(AddDevice("ZU6210", 0, 12, true)));
    gaCommType[1] = kCommSerial;
    frmParam& l = OpenList("S");
    InDetail([this](frmParamDetail& d) {
        EnterValue(d, "-1");
        EXPECT_TRUE(d.btnOK.UserClick());
    });
    l.EditParameter();
    ASSERT_EQ(unit.commands().size(), 1u);
    // A setup's parameter goes to address 1 with id 5. The data is the parameter, 03, the class,
    // 0x19 for 25, and the value -1 as four ff bytes.
    const auto c = unit.commands().front();
    EXPECT_EQ(QString("%1 %2 %3 ").arg(c.addr).arg(c.id).arg(c.cmd, 0, 16) + c.data.toHex(' '),
              "1 5 c0 03 19 ff ff ff ff");
    EXPECT_EQ(Parameters("S"), QStringList({"25/3 Own=-1"}));
    EXPECT_EQ(glimmer.commands().size(), 0u);
    glimmer.stop();
    // The main window's button would otherwise keep the id of a row that belongs to this test.
    frmMDI().btnDevices(1).SetTag("0");
}

// A system parameter is edited in the Encoder's view but must reach both units, each over its own
// link and exactly once. It goes to address 0x0f with id 0, unlike a setup's parameter, while the
// data bytes have the same layout.
TEST_F(ParameterWindowTest, ASystemParameterGoesToEveryLinkedUnit) {
    // The Encoder on the network, the Glimmercast on COM12.
    StartNetworkUnit(0, 0x4100);
    UnitEmulator glimmer;
    MapPort(12, glimmer);
    glimmer.start();
    const int32_t com12 = AddDevice("ZU6210", 0, 12, true);
    // The port to send on is found through this tag: it names the row, and the row gives COM12.
    frmMDI().btnDevices(1).SetTag(QString::number(com12));
    gaCommType[1] = kCommSerial;
    // The serial link port stands on another port; the send moves it to COM12 and back.
    host->port.setCommPort(1, gsIniFile);
    ASSERT_TRUE(host->port.setSettings("57600,n,8,1"));
    frmParam& l = OpenList("Encoder Parameters");
    SelectRow(l, 25, 3);
    InDetail([this](frmParamDetail& d) {
        EnterValue(d, "-1");
        EXPECT_TRUE(d.btnOK.UserClick());
    });
    l.EditParameter();
    for (UnitEmulator* u : {&unit, &glimmer}) {
        ASSERT_EQ(u->commandCount(0xC0), 1) << (u == &unit ? "Encoder" : "Glimmercast");
        const auto c = u->commands().back();
        EXPECT_EQ(QString("%1 %2 %3 ").arg(c.addr, 2, 16, QChar('0')).arg(c.id, 2, 16, QChar('0')).arg(c.cmd, 0, 16) +
                      c.data.toHex(' '),
                  "0f 00 c0 03 19 ff ff ff ff");
    }
    // The port is closed while the emulator behind it is still running, and the emulator is
    // stopped after that.
    host->port.setPortOpen(false);
    glimmer.stop();
    frmMDI().btnDevices(1).SetTag("0");
}

TEST_F(ParameterWindowTest, NothingGoesToAReaderOrWithoutALink) {
    SetParameter("S", 5, 12, 0);
    StartNetworkUnit(0, 0x4100);
    frmParam& l = OpenList("S");
    // 4096 marks the unit as a reader. OK then completes with nothing sent and no message,
    // although the link itself is working.
    gaHardwareID[0] = 4096;
    InDetail([](frmParamDetail& d) { EXPECT_TRUE(d.btnOK.UserClick()); });
    l.EditParameter();
    EXPECT_EQ(unit.commandCount(0xC0), 0);
    gaHardwareID[0] = 0x4100;
    // From here the unit stays silent and the link counts as lost. Saving first tries to select
    // the unit again, and the short acknowledge wait keeps those giRetryMax tries brief.
    unit.setAnswer(UnitEmulator::Answer::Silent);
    giAckTimeout = 50;
    giCommState = giCOMM_NOCOMM;
    InDetail([this](frmParamDetail& d) {
        prompts.answerMsgDialog("OK", "Parameter has been saved but will not be sent until communications have been "
                                      "re-established.");
        EXPECT_TRUE(d.btnOK.UserClick());
    });
    l.EditParameter();
    // No parameter may go out after the failed select; the message only says that the value was
    // saved.
    EXPECT_EQ(unit.commandCount(0xC0), 0);
    EXPECT_EQ(unit.commandCount(0x21), giRetryMax) << "one \"Select\" with its tries";
    EXPECT_EQ(prompts.unanswered(), 0u);
}

} // namespace
} // namespace strovel::test
