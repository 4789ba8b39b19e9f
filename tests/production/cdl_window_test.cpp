#include "metadata_fixture.h"

#include "devicelink/local_address.h"
#include "foundation/encodings.h"
#include "events/frmeventdetail.h"
#include "events/frmevents.h"
#include "foundation/formsopen.h"
#include "platform/vb.h"
#include "production/cdl_reader.h"
#include "production/frmcdledit.h"
#include "shell/project_commands.h"
#include "support/cdl_server.h"
#include "support/layout_check.h"
#include "support/temp_folders.h"
#include "support/window_driver.h"
#include "support/pump_until.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>

namespace strovel::test {
namespace {

class CDLWindowTest : public MetadataTest {
protected:
    // The window opened as the user does (Ctrl+A, or the "Colour Decisions" button).
    CurrentCDL& Open() {
        RunProjectCommand(ProjectCommand::ColourDecisions);
        EXPECT_TRUE(gaFormOpen[kFormCDL]);
        return frmCDL();
    }
    // The groups of "Preset CDL ANC Data" the unit received since the last call.
    QList<int> Groups() {
        QList<int> groups;
        for (const UnitEmulator::Command& c : unit.commands())
            if (c.addr == 1 && c.id == 5 && c.cmd == 0xAE && c.data.size() > 1 && uint8_t(c.data[0]) == 0x60)
                groups << int(c.data[1]);
        unit.clearCommands();
        return groups;
    }
    QString Texts() {
        QStringList texts;
        for (const QString& t : frmCDL().Texts())
            texts << t;
        return texts.join(' ');
    }
    QString Stored() {
        dao::Recordset rs = gdbProject.OpenRecordset("SELECT * FROM [Daily]", dao::dbOpenSnapshot);
        QStringList texts;
        for (int i = 1; i <= 10; ++i)
            texts << rs[QLatin1String(kCDLFieldNames[size_t(i)])].toString();
        return texts.join(' ');
    }
    void ExpectReport(const QString& textContains) { prompts.answerMsgDialog("OK", textContains); }
};

constexpr const char* kInitial = "1.0000 1.0000 1.0000 -0.0000 0.0000 0.0000 1.0000 1.0000 1.0000 1.0000";

TEST_F(CDLWindowTest, AsksOnLoadAndOnGetAndTakesRepliesOnlyFromTheServer) {
    CDLServer server;
    ASSERT_TRUE(server.open());
    CurrentCDL& w = Open();
    EXPECT_EQ(server.requests(), QStringList{"GET"});
    Groups();
    // Another host cannot set the colour decision.
    server.reply("<Saturation>0.5</Saturation>", "127.0.0.3");
    server.reply("<Saturation>0.25</Saturation>");
    ASSERT_TRUE(PumpUntil([&] { return w.txtField(10).Text() == "0.25"; }));
    EXPECT_EQ(Groups(), QList<int>{0});
    EXPECT_TRUE(w.btnGet.UserClick());
    EXPECT_EQ(server.requests(), QStringList{"GET"});
    // Enter and Esc press the button while it is enabled.
    EXPECT_TRUE(w.PressEnter());
    EXPECT_EQ(server.requests(), QStringList{"GET"});
}

TEST_F(CDLWindowTest, RepliesChangeTheirFieldsAndSendAllTen) {
    CurrentCDL& w = Open();
    EXPECT_FALSE(w.btnGet.Enabled()); // no server named
    Groups();
    struct Case {
        const char* reply;
        const char* texts;
        QList<int> groups;
        QStringList reports;
    } cases[] = {
        {"<Slope>1.1 1.2 1.3</Slope><Offset>-0.1 0 0.1</Offset><Power>1 1 1</Power><Saturation>0.9</Saturation>",
         "1.1 1.2 1.3 -0.1 0 0.1 1 1 1 0.9", {0}, {}},
        {"<Power>2 2 2</Power>", "1.1 1.2 1.3 -0.1 0 0.1 2 2 2 0.9", {0}, {}},
        {"<Slope>1 10000 1</Slope>", "1.1 1.2 1.3 -0.1 0 0.1 2 2 2 0.9", {}, {"CDL Data Validation Error:"}},
        {"<slope>3 3 3</slope>", "1.1 1.2 1.3 -0.1 0 0.1 2 2 2 0.9", {0}, {}},
        {"<A><B></B>", "1.1 1.2 1.3 -0.1 0 0.1 2 2 2 0.9", {}, {"Mismatched XML tags", "invalid"}},
        {"<Offset>-0.00001 1e-05 0.1234567</Offset>", "1.1 1.2 1.3 -0.00001 0.00001 0.1234567 2 2 2 0.9", {0}, {}},
        {"<Offset>0 -1.234567e-05 0.9876543209999999</Offset>", "1.1 1.2 1.3 0 -1.23e-05 0.9876543 2 2 2 0.9", {0},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        for (const QString& r : c.reports)
            ExpectReport(r);
        w.ApplyReply(c.reply);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(Groups(), c.groups);
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
    // A reply too long to read is refused with its message.
    ExpectReport("too long");
    w.ApplyReply(QByteArray(kCDLReplyLimit, ' '));
    EXPECT_TRUE(Groups().isEmpty());
    // The project keeps the texts the fields show.
    EXPECT_TRUE(w.UserClose());
    EXPECT_EQ(Stored(), "1.1 1.2 1.3 0 -1.23e-05 0.9876543 2 2 2 0.9");
}

TEST_F(CDLWindowTest, TypingChecksEachKeyAndSendsOnlyValuesInRange) {
    CurrentCDL& w = Open();
    EXPECT_EQ(Texts(), kInitial);
    Groups();
    MetadataTest::Type(w.txtField(1), "12");
    EXPECT_EQ(w.txtField(1).Text(), "12");
    EXPECT_EQ(Groups(), QList<int>({1, 1}));
    // "10000": the fifth key is out of range, reported; the text stays selected and is not sent.
    w.txtField(2).SetFocus();
    for (const char* keys : {"1", "0", "0", "0"})
        w.txtField(2).UserType(int16_t(keys[0]));
    Groups();
    ExpectReport("Out of range value, index (2)");
    w.txtField(2).UserType('0');
    EXPECT_EQ(w.txtField(2).Text(), "10000");
    EXPECT_EQ(w.txtField(2).SelLength(), 5);
    w.txtField(3).SetFocus();
    EXPECT_EQ(Groups(), QList<int>());
    // "-" is no key of a slope; in an offset a lone "-" reads 0 and the offset group goes out.
    Type(w.txtField(3), "-");
    EXPECT_EQ(w.txtField(3).Text(), "1.0000");
    // Leaving the slope sends nothing while one of its fields is out of range.
    Type(w.txtField(5), "-");
    EXPECT_EQ(w.txtField(5).Text(), "-");
    EXPECT_EQ(Groups(), QList<int>{2});
    // "-." is no number: reported, kept and stored as typed.
    ExpectReport("Value not a number");
    w.txtField(5).UserType('.');
    EXPECT_TRUE(w.UserClose());
    EXPECT_EQ(Stored(), "12 10000 1.0000 -0.0000 -. 0.0000 1.0000 1.0000 1.0000 1.0000");
    // Reopened, the stored texts come back (and are reported again).
    ExpectReport("Out of range value, index (2)");
    ExpectReport("Value not a number");
    Open();
    EXPECT_EQ(Texts(), "12 10000 1.0000 -0.0000 -. 0.0000 1.0000 1.0000 1.0000 1.0000");
}

TEST_F(CDLWindowTest, NoToTheDeviceSwitchSendsNothingAndActivationWaitsForTheCaptureDevice) {
    CurrentCDL& w = Open();
    Groups();
    SetDevices("1", "2");
    giCurrentDevice = 1;
    w.Form_Activate();
    EXPECT_TRUE(Groups().isEmpty());
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrPressed);
    prompts.answerMsgDialog("No", "CDL Character windows can be updated");
    w.txtField(7).SetText("2");
    EXPECT_TRUE(Groups().isEmpty());
    EXPECT_EQ(frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).Value(), controls::tbrUnpressed);
    giCurrentDevice = 0;
    w.Form_Activate();
    EXPECT_EQ(Groups(), QList<int>{0});
    // Without a server the button is off, and Enter in a field sends its group.
    w.txtField(10).SetFocus();
    Groups();
    int16_t enter = 13;
    w.txtField(10).UserKeyPress(enter);
    EXPECT_EQ(Groups(), QList<int>{4});
}

// Without networking the request cannot be sent: "Get CDL Data" says why and names the setting.
TEST_F(CDLWindowTest, GetWithoutNetworkingSaysWhy) {
    WriteIni("Communications", "CDL RemoteIP", "127.0.0.2", gsIniFile);
    ScopedValue<bool> net(gbNetEnabled, false);
    CurrentCDL& w = Open();
    ASSERT_TRUE(w.btnGet.Enabled());
    EXPECT_TRUE(prompts.asked().empty());
    prompts.answerMsgDialog("OK", "[Communications] NetEnabled");
    EXPECT_TRUE(w.btnGet.UserClick());
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(prompts.asked().size(), 1u);
}

// Long values as the server sends them, as wide as their columns.
constexpr const char* kLongReply = "<Slope>0.333333 0.333333 1234.568</Slope><Offset>-0.123457 0.0000025 -1234.567</Offset>"
                                   "<Power>0.333333 9.654321 1234.568</Power><Saturation>0.333333</Saturation>";

// One key typed into each box after a long value, each box entered with Tab: the key replaces the
// whole value, which the unit receives in its group and the project stores.
TEST_F(CDLWindowTest, AKeyTypedOverALongValueReplacesItWhole) {
    OnScreen screen;
    CurrentCDL& cdl = Open();
    cdl.ApplyReply(kLongReply);
    for (int i = 1; i <= 10; ++i)
        ASSERT_GE(cdl.txtField(i).Text().size(), 8) << i;
    WindowDriver w(cdl);
    // Into the first box by Tab, from the control before it.
    w.click("txtField_1").backTab().tab();
    const auto two = SingleToHalfBytes(2.0f);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(w.focused(), QStringLiteral("txtField_%1").arg(i));
        unit.clearCommands();
        w.type("2");
        EXPECT_EQ(cdl.txtField(i).Text(), "2");
        // The last group sent holds 2 in the box's place.
        QByteArray group;
        for (const UnitEmulator::Command& c : unit.commands())
            if (c.addr == 1 && c.id == 5 && c.cmd == 0xAE) group = c.data;
        const int first[] = {0, 1, 1, 1, 4, 4, 4, 7, 7, 7, 10};
        const int at = 2 + 2 * (i - first[i]);
        ASSERT_GE(group.size(), at + 2);
        EXPECT_EQ(int(group[1]), CDLGroupOf(i));
        EXPECT_EQ(std::pair(uint8_t(group[at]), uint8_t(group[at + 1])), std::pair(two[0], two[1]));
        // The box takes as many characters as its column.
        w.type(".333333");
        EXPECT_EQ(cdl.txtField(i).Text(), "2.333333");
        if (i < 10) w.tab();
    }
    EXPECT_TRUE(cdl.UserClose());
    EXPECT_EQ(Stored(), QStringList(10, "2.333333").join(' '));
}

// Opened by its key, the window has its first colour box focused (not its button, which takes nothing while there
// is no server): Ctrl+A and 1.25 typed at once put 1.25 there, and the unit gets its group.
TEST_F(CDLWindowTest, OpenedByItsKeyItTakesWhatIsTypedAtOnceInItsFirstBox) {
    OnScreen screen;
    controls::Menu& item = frmMDI().mnuProjectCDL;
    const ScopedValue<std::function<void()>> opens(item.Click, [this] { Open(); });
    const bool enabled = item.Enabled();
    const auto restore = qScopeGuard([&] { item.SetEnabled(enabled); });
    item.SetEnabled(true);
    WindowDriver main(frmMDI());
    Groups();
    main.ctrl('a').type("1.25");
    ASSERT_TRUE(gaFormOpen[kFormCDL]);
    EXPECT_EQ(frmCDL().ActiveControl(), &frmCDL().txtField(1));
    EXPECT_EQ(frmCDL().txtField(1).Text(), "1.25");
    EXPECT_TRUE(Groups().contains(1));
    EXPECT_TRUE(frmCDL().UserClose());
}

// The window brought back by its menu key from another child window, a box focused: the box's whole text is
// selected, as on every way into it, so the key typed replaces it; the unit gets the value and the project stores it.
// So also after Tab has gone round the window, forward from its last control or backward from its first, before the
// operator clicked into the box: the window comes back on the box left, not on the one after (or before) it.
TEST_F(CDLWindowTest, AKeyTypedIntoTheWindowBroughtBackReplacesTheFocusedBox) {
    OnScreen screen;
    // The main window drawn as it stands (its load, done at the start, is not run again).
    ScopedValue load(frmMDI().Load, decltype(frmMDI().Load)());
    // Its menu key, Ctrl+A, as the main window's handlers wire it.
    ScopedValue menu(frmMDI().mnuProjectCDL.Click,
                     std::function<void()>([] { RunProjectCommand(ProjectCommand::ColourDecisions); }));
    frmMDI().mnuProjectCDL.SetEnabled(true);
    WindowDriver main(frmMDI());
    WindowDriver log(OpenEventLogWindow());
    auto* logFrame = qobject_cast<QMdiSubWindow*>(log.window()->parentWidget());
    ASSERT_NE(logFrame, nullptr);
    const int title = logFrame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, logFrame);
    struct Round {
        const char* how;
        std::function<void(WindowDriver&)> tabRound;
    };
    const Round rounds[] = {
        {"no Tab round", [](WindowDriver&) {}},
        {"Tab from the last box round to the first",
         [](WindowDriver& w) {
             w.click("txtField_10").tab();
             EXPECT_EQ(w.focused(), "txtField_1");
         }},
        {"Shift+Tab from the first box round to the last",
         [](WindowDriver& w) {
             w.click("txtField_1").backTab();
             EXPECT_EQ(w.focused(), "txtField_10");
         }},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.how);
        CurrentCDL& cdl = Open();
        WindowDriver w(cdl);
        round.tabRound(w);
        w.click("txtField_2").type("3");
        ASSERT_EQ(cdl.txtField(2).Text(), "3");
        // Three times: the event log made active by a click on its title, the window brought back by Ctrl+A.
        for (const char* value : {"4", "5", "6"}) {
            QTest::mouseClick(logFrame, Qt::LeftButton, Qt::NoModifier, QPoint(logFrame->width() / 2, title / 2));
            ASSERT_EQ(logFrame->mdiArea()->activeSubWindow(), logFrame);
            Groups();
            main.ctrl('a').type(value);
            EXPECT_EQ(w.focused(), "txtField_2");
            EXPECT_EQ(cdl.txtField(2).Text(), value);
            EXPECT_EQ(cdl.txtField(3).Text(), "1.0000");
            EXPECT_EQ(cdl.txtField(1).Text(), "1.0000");
        }
        const auto six = SingleToHalfBytes(6.0f);
        QByteArray group;
        for (const UnitEmulator::Command& c : unit.commands())
            if (c.addr == 1 && c.id == 5 && c.cmd == 0xAE) group = c.data;
        ASSERT_GE(group.size(), 6);
        EXPECT_EQ(std::pair(uint8_t(group[4]), uint8_t(group[5])), std::pair(six[0], six[1]));
        EXPECT_TRUE(cdl.UserClose());
        EXPECT_EQ(Stored().split(' ')[1], "6");
        EXPECT_EQ(Stored().split(' ')[2], "1.0000");
    }
    UnloadEventLogWindow();
}

// Ctrl+F4 closes the child window in front as its close box does: the colour-decision window stores what was typed
// into it, and the event log below comes to the front with the keys typed right after; Ctrl+F4 there closes it too.
TEST_F(CDLWindowTest, CtrlF4ClosesItAsItsCloseBoxDoesAndTheWindowBelowTakesTheKeys) {
    OnScreen screen;
    ScopedValue load(frmMDI().Load, decltype(frmMDI().Load)());
    WindowDriver main(frmMDI());
    WindowDriver log(OpenEventLogWindow());
    auto* logFrame = qobject_cast<QMdiSubWindow*>(log.window()->parentWidget());
    ASSERT_NE(logFrame, nullptr);
    CurrentCDL& cdl = Open();
    WindowDriver w(cdl);
    w.click("txtField_2").type("3");
    ASSERT_EQ(cdl.txtField(2).Text(), "3");
    w.key(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(gaFormOpen[kFormCDL]);
    EXPECT_EQ(Stored().split(' ')[1], "3");
    EXPECT_EQ(logFrame->mdiArea()->activeSubWindow(), logFrame);
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && log.window()->isAncestorOf(focus)) << "the keys go to the event log";
    main.key(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(gaFormOpen[kFormEvents]);
    EXPECT_TRUE(frmMDI().Loaded()) << "only the child windows close";
}

// The boxes of both colour-decision windows show the widest texts of their columns whole.
TEST_F(CDLWindowTest, BoxesShowTheirColumnsWhole) {
    frmEvents log;
    frmEventDetail editor{log};
    frmCDLEdit edit(editor);
    edit.LoadForm();
    for (controls::Form* form : {static_cast<controls::Form*>(&Open()), static_cast<controls::Form*>(&edit)}) {
        ShownForm shown(*form);
        for (int i = 1; i <= 10; ++i) {
            auto* box = shown.window()->findChild<QLineEdit*>(QStringLiteral("txtField_%1").arg(i));
            ASSERT_NE(box, nullptr) << form->Name().toStdString() << i;
            const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
            const QMargins margins = box->textMargins();
            // A line edit keeps two pixels free at each side of its text.
            const int room = box->width() - 2 * frame - 4 - margins.left() - margins.right();
            const QStringList texts = CDLNegatives(i) ? QStringList{"-0.123457", "0.0000025", "-1.23e-05"}
                                                      : QStringList{"0.123457", "9.654321", "2.5e-06"};
            for (const QString& text : texts)
                EXPECT_LE(box->fontMetrics().horizontalAdvance(text), room)
                    << form->Name().toStdString() << " " << i << " " << text.toStdString();
        }
    }
}

// Documents written by a colour-management library, sent by the server: the window holds the
// values the library reads back, also after the window stored them and loaded them again.
TEST_F(CDLWindowTest, DocumentsOfAColourManagementLibrary) {
    QString python;
    for (const QString& candidate : {QString("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (candidate.isEmpty()) continue;
        QProcess probe;
        probe.start(candidate, {"-c", "import PyOpenColorIO"});
        if (probe.waitForFinished(kStallMs) && probe.exitCode() == 0) {
            python = candidate;
            break;
        }
    }
    if (python.isEmpty()) GTEST_SKIP() << "PyOpenColorIO (python3-pyopencolorio) is not installed; scripts/setup installs it";
    TempFolders docs;
    QProcess p;
    p.start(python, {TestDataPath("production/cdl_documents.py"), docs.programFolder()});
    ASSERT_TRUE(p.waitForFinished(kStallMs));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    CDLServer server;
    ASSERT_TRUE(server.open());
    CurrentCDL& w = Open();
    server.requests();
    for (const QString& line : lines) {
        const QStringList parts = line.split(' ');
        SCOPED_TRACE(parts[0].toStdString());
        QFile doc(parts[0]);
        ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
        const QByteArray text = doc.readAll();
        auto expectLibraryValues = [&] {
            for (int i = 1; i <= 10; ++i)
                EXPECT_EQ(float(vb::Val(w.txtField(i).Text())), parts[i].toFloat()) << i;
        };
        w.ApplyReply("<Saturation>0.5</Saturation>");
        server.reply(text);
        ASSERT_TRUE(PumpUntil([&] { return w.txtField(10).Text() == "0.75"; }));
        expectLibraryValues();
        EXPECT_TRUE(w.UserClose());
        Open();
        expectLibraryValues();
        // A document cut short is refused and changes nothing.
        const QString before = Texts();
        ExpectReport("Mismatched XML tags");
        ExpectReport("CDL Data Validation Error:");
        server.reply(text.left(text.indexOf("</SOPNode>")));
        ASSERT_TRUE(PumpUntil([&] { return prompts.unanswered() == 0; }));
        EXPECT_EQ(Texts(), before);
    }
}

} // namespace
} // namespace strovel::test
