// The Debug Logging window and the dump window, driven through their control models.
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

#include "foundation/commtrace.h"
#include "foundation/frmdumplog.h"
#include "foundation/frmmsgdialog.h"
#include "foundation/frmsetloglevel.h"
#include "foundation/log_fixture.h"
#include "foundation/settings.h"
#include "foundation/texteditor.h"
#include "platform/controls/view.h"
#include "support/scripted_prompts.h"
#include "support/window_driver.h"

using namespace strovel;
using test::ScriptedPrompts;

namespace {

// Program INI in the test's program folder, a recording text editor and a clean ring.
class WindowTest : public test::LogTest {
protected:
    WindowTest() {
        // The windows read these globals, so they must point into the test's own folder before a
        // form is loaded.
        gsIniFile = folders.programFile("Strovel.ini");
        gsLogFilePath = logPath;
        // The opener notes each path instead of starting an editor, and the flag decides what it
        // reports back.
        previousOpener = SetTextEditorOpener([this](const QString& path) {
            opened << path;
            return editorWorks;
        });
    }
    ~WindowTest() override {
        // The recording opener holds a pointer to this fixture, so the previous one must be back
        // before the fixture is gone.
        SetTextEditorOpener(previousOpener);
        gsIniFile.clear();
        gsLogFilePath.clear();
        // Ring and index are global and would otherwise carry entries into the next test.
        gaDebugLog.reset();
        glDebugLogIndex = 0;
    }
    QStringList opened;
    bool editorWorks = true;
    std::function<bool(const QString&)> previousOpener;
};

using DebugLoggingTest = WindowTest;

class DumpLogTest : public WindowTest {
protected:
    DumpLogTest() {
        // The ring must exist before entries are added. It has room for 16 and gets four, so
        // nothing is overwritten.
        CreateDebugLog(16);
        // The number in an entry is its time in seconds since midnight; the first entry has none.
        // The oldest time is therefore 45,290, or 12:34:50. The third entry is one string over
        // several source lines, with a line break inside, and must stay one entry in the dump.
        for (const char* entry : {"[Frm Err] ", "> 45,290.00   01 05 A0",
                                  "< 45,296.17 Loop: 3\r\n"
                                  "02320F00BB 0101 0000000000 00000000 000000000000000000 0000000000 00000000 "
                                  "00000000000000 000000 00000000 00000000 7C",
                                  "* 45,297.00 Change to Broadcast"})
            AddToDebugBuffer(entry);
    }
    // Twelve forty: 45,600 seconds since midnight.
    static QDateTime Now() { return QDateTime(QDate(2011, 4, 27), QTime(12, 40, 0)); }
    QString target() const { return folders.programFile("capture.txt"); }
    // A file that is missing and one that is empty both give empty bytes.
    QByteArray written() const {
        QFile file(target());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(DebugLoggingTest, ListsTheLevelsAndStoresTheChoice) {
    // The list has no selection of its own for 12 and shows the entry for 15. OK then stores 15,
    // both as the running level and in the INI file.
    SetLogLevel(12);
    frmSetLogLevel form;
    form.LoadForm();
    EXPECT_EQ(form.cmbNewLog.ListCount(), 6);
    EXPECT_EQ(form.cmbNewLog.Text(), "15: Debug Info");
    ASSERT_TRUE(form.btnOK.UserClick());
    EXPECT_FALSE(form.Loaded());
    EXPECT_EQ(GetLogLevel(), 15);
    EXPECT_EQ(ReadIni("General", "LogLevel", "", gsIniFile), "15");

    frmSetLogLevel again;
    again.LoadForm();
    // 99999 does not fit 16 bits, so OK runs into the overflow error. The level stays at 15,
    // because the conversion fails before anything is stored.
    again.cmbNewLog.UserSetText("99999");
    ScriptedPrompts script;
    // Answers must be queued before the click, as the click returns only after the message has
    // been answered.
    script.answerMsgDialog("OK");
    ASSERT_TRUE(again.btnOK.UserClick());
    EXPECT_TRUE(again.Loaded()); // stays open after the error
    EXPECT_TRUE(script.asked()[0].text.startsWith("Unexpected error ErrBtnOK\n\nStrovel (6) Overflow"));
    EXPECT_EQ(GetLogLevel(), 15);
    EXPECT_TRUE(again.PressEscape());
    EXPECT_FALSE(again.Loaded());
}

TEST_F(DebugLoggingTest, ViewOpensTheLogAndKeepsTheLevel) {
    SetLogLevel(25);
    frmSetLogLevel form;
    form.LoadForm();
    // No entry is selected for level 25, and View must close the window without storing a level in
    // its place.
    EXPECT_EQ(form.cmbNewLog.ListIndex(), -1);
    ASSERT_TRUE(form.btnView.UserClick());
    EXPECT_EQ(opened, QStringList({logPath}));
    EXPECT_EQ(GetLogLevel(), 25);
    EXPECT_FALSE(form.Loaded());
}

TEST_F(DumpLogTest, LoadOffersTheSpanSinceTheOldestTimeReference) {
    WriteIni("Communications", "FlushDebugBuffer", "True", gsIniFile);
    WriteIni("Communications", "HideDebugDLO", "false", gsIniFile); // only exactly "False" clears
    // The clock is passed in, so the span does not depend on when the test runs.
    frmDumpLog form(true, Now);
    form.LoadForm();
    EXPECT_EQ(form.txtTarget.Text(), target());
    EXPECT_EQ(form.referenceTime(), 45600);
    // The span reaches back to the oldest time in the ring: 45600 - 45290 = 310 seconds, or 5
    // minutes and 10 seconds.
    EXPECT_EQ(form.sldFileLength.Max(), 310);
    EXPECT_EQ(form.sldFileLength.Min(), 1);
    EXPECT_EQ(form.sldFileLength.Value(), 310);
    EXPECT_EQ(form.sldFileLength.TickFrequency(), 60);
    EXPECT_EQ(form.lblFileLength.Caption(), "Dump all events in the last 5 minutes and 10 seconds.");
    EXPECT_EQ(form.lblBufferStats.Caption(), "Buffer Status: 4/16");
    EXPECT_EQ(form.chkFlush.Value(), 1);
    EXPECT_EQ(form.chkViewFile.Value(), 0);
    EXPECT_EQ(form.chkHideDLO.Value(), 1);
    // Sixty seconds are still shown as seconds; minutes appear above that, as with 90.
    form.sldFileLength.UserSetValue(60);
    EXPECT_EQ(form.lblFileLength.Caption(), "Dump all events in the last 60 seconds.");
    form.sldFileLength.UserSetValue(90);
    EXPECT_EQ(form.lblFileLength.Caption(), "Dump all events in the last 1 minutes and 30 seconds.");
}

// On the screen the check box's caption and the buffer status (of a full ring) keep apart, inside
// their frame and the window.
TEST_F(DumpLogTest, HideBoxAndBufferStatusKeepApart) {
    frmDumpLog form(true, Now);
    form.LoadForm();
    // A full ring of 16385 entries gives a long status text, which leaves the least room beside
    // the check box.
    form.lblBufferStats.SetCaption("Buffer Status: 16385/16385");
    controls::FormView view(form, true);
    QDialog* window = view.dialog();
    window->show();
    auto* box = view.find<QCheckBox>("chkHideDLO");
    auto* status = view.find<QLabel>("lblBufferStats");
    ASSERT_TRUE(box && status);
    // At less than its size hint the check box would cut its own caption.
    EXPECT_GE(box->width(), box->sizeHint().width());
    const int statusText = status->fontMetrics().horizontalAdvance(status->text());
    // The status text is measured back from the label's right edge, so the gap is between the
    // visible texts and not the widgets. At least 4 pixels must remain.
    EXPECT_GE(status->x() + status->width() - statusText - (box->x() + box->sizeHint().width()), 4);
    for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(status)}) {
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
        // The geometry is relative to the frame, so it is mapped to the window before the two are
        // compared.
        EXPECT_TRUE(window->rect().contains(QRect(w->mapTo(window, QPoint(0, 0)), w->size())));
    }
    // The span text starts below the frame's caption and border.
    auto* span = view.find<QLabel>("lblFileLength");
    ASSERT_TRUE(span);
    EXPECT_GE(span->y(), span->parentWidget()->contentsRect().top());
}

TEST_F(DumpLogTest, JustAfterMidnightTheWholeRingIsDumped) {
    // Five seconds after midnight the clock stands at 5, while the entries carry times from 45,290
    // up. None lies in the past of this day, so there is no span to choose and the slider is
    // disabled.
    frmDumpLog form(false, [] { return QDateTime(QDate(2011, 4, 28), QTime(0, 0, 5)); });
    form.LoadForm();
    EXPECT_EQ(form.lblFileLength.Caption(),
              "There are no time references in the log. Entire log will be saved to file.");
    EXPECT_FALSE(form.sldFileLength.Enabled());
    ASSERT_TRUE(form.btnOK.UserClick());
    // Even the entry without a time is written, since nothing is filtered.
    EXPECT_TRUE(written().contains("[Frm Err] \r\n"));
    EXPECT_FALSE(written().contains("Header"));
}

TEST_F(DumpLogTest, OkWritesFlushesAndOpensTheFile) {
    frmDumpLog form(true, Now);
    form.LoadForm();
    form.chkFlush.SetValue(1);
    form.chkViewFile.SetValue(1);
    // 45600 - 309 = 45291, so the entry at 45,290 just falls out, and the untimed one before it
    // goes too.
    form.sldFileLength.SetValue(309); // one step below the maximum: from 12:34:51 on
    ASSERT_TRUE(form.btnOK.UserClick());
    EXPECT_FALSE(form.Loaded());
    const QByteArray dump = written();
    EXPECT_TRUE(dump.startsWith("Comm dump at 12:40:00 on "));
    EXPECT_TRUE(dump.contains("Header     DLO"));
    EXPECT_FALSE(dump.contains("[Frm Err]"));
    EXPECT_FALSE(dump.contains("45,290.00"));
    EXPECT_TRUE(dump.contains("< 45,296.17 Loop: 3\r\n02320F00BB"));
    EXPECT_TRUE(dump.endsWith("****** EOF ******\r\n"));
    // Flushing empties the ring but keeps its size of 16.
    EXPECT_EQ(DebugBufferStatus(), "Buffer Status: 0/16");
    EXPECT_EQ(opened, QStringList({target()}));
    // OK also saves the check boxes, in the exact spelling that loading looks for.
    EXPECT_EQ(ReadIni("Communications", "FlushDebugBuffer", "", gsIniFile), "True");
    EXPECT_EQ(ReadIni("Communications", "HideDebugDLO", "", gsIniFile), "False");
}

TEST_F(DumpLogTest, NoToOverwriteKeepsTheFileAndTheWindow) {
    {
        // The block closes the file, so its content is on disk before the window looks for it.
        QFile old(target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    frmDumpLog form(true, Now);
    form.LoadForm();
    form.chkHideDLO.SetValue(1);
    ScriptedPrompts script;
    // One answer for each of the two clicks on OK below.
    script.answerMsgDialog("No").answerMsgDialog("Yes");
    ASSERT_TRUE(form.btnOK.UserClick());
    EXPECT_EQ(script.asked()[0].text, "File 'capture.txt' already exists.  Do you wish to overwrite it?");
    EXPECT_EQ(script.asked()[0].title, "Confirmation");
    EXPECT_EQ(written(), "old");
    EXPECT_TRUE(form.Loaded());
    EXPECT_EQ(ReadIni("Communications", "HideDebugDLO", "", gsIniFile), "True"); // saved all the same

    ASSERT_TRUE(form.btnOK.UserClick());
    EXPECT_FALSE(written().contains("02320F00BB")); // data-log packets hidden
    // The slider is still at its maximum, so the oldest timed entry is included; hiding takes out
    // the data-log packet alone.
    EXPECT_TRUE(written().contains("> 45,290.00   01 05 A0"));
    EXPECT_FALSE(form.Loaded());
}

// The overwrite question answered with the keyboard: the focus moved to No (Tab, Shift+Tab, an arrow key), Enter
// keeps the file.
TEST_F(DumpLogTest, EnterOnTheFocusedNoKeepsTheFile) {
    {
        QFile old(target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    test::OnScreen screen;
    frmDumpLog form(true, Now);
    form.LoadForm();
    // Each pass clicks OK in the same window, which works only because No leaves it open and the
    // file in place.
    for (const test::KeyPresses& moves : {test::KeyPresses{{Qt::Key_Tab, Qt::NoModifier}},
                                          test::KeyPresses{{Qt::Key_Backtab, Qt::ShiftModifier}},
                                          test::KeyPresses{{Qt::Key_Right, Qt::NoModifier}}}) {
        ScriptedPrompts script;
        // Receives the question and the button that was pressed, so the test sees that Enter took
        // No.
        QString answered;
        test::AnswerMessageByKeys(script, moves, answered);
        ASSERT_TRUE(form.btnOK.UserClick());
        EXPECT_EQ(answered, "File 'capture.txt' already exists.  Do you wish to overwrite it? > No");
        EXPECT_EQ(written(), "old");
        EXPECT_TRUE(form.Loaded());
    }
    // The window is still loaded after the last No, so it is closed by hand.
    form.UnloadForm();
}

TEST_F(DumpLogTest, AFailedDumpIsReportedAndKeepsTheRing) {
    frmDumpLog form(true, Now);
    form.LoadForm();
    form.chkFlush.SetValue(1);
    // The folder does not exist, so the file cannot be opened. There is nothing to overwrite
    // either, and the one queued answer goes to the error message.
    form.txtTarget.SetText(folders.programFile("missing/capture.txt"));
    ScriptedPrompts script;
    script.answerMsgDialog("OK");
    ASSERT_TRUE(form.btnOK.UserClick());
    EXPECT_EQ(script.asked()[0].title, "Dump Log");
    EXPECT_TRUE(script.asked()[0].text.startsWith("There was a problem opening the log file.\n\n"));
    EXPECT_TRUE(form.Loaded());
    // Flush is ticked, yet all four entries remain: the ring is emptied only after the dump has
    // been written, so a failure loses nothing.
    EXPECT_EQ(DebugBufferStatus(), "Buffer Status: 4/16");
    EXPECT_TRUE(logBodies().contains("E There was a problem opening the log file."));
}

TEST_F(DumpLogTest, FlushNowAsksFirst) {
    frmDumpLog form(true, Now);
    form.LoadForm();
    ScriptedPrompts script;
    // The first answer works on the dialog itself and presses Enter, which shows which button is
    // the default. The second simply answers Yes.
    script
        .answerWindow("frmMsgDialog",
                      [](ModalWindow& w) {
                          EXPECT_TRUE(static_cast<frmMsgDialog&>(w).PressEnter()); // "No" is the default
                          return 0;
                      })
        .answerMsgDialog("Yes");
    // After No both the ring and the window stay, so the same button can be clicked again.
    ASSERT_TRUE(form.btnFlush.UserClick());
    EXPECT_TRUE(form.Loaded());
    EXPECT_EQ(DebugBufferStatus(), "Buffer Status: 4/16");
    ASSERT_TRUE(form.btnFlush.UserClick());
    EXPECT_FALSE(form.Loaded());
    EXPECT_EQ(DebugBufferStatus(), "Buffer Status: 0/16");
    EXPECT_EQ(glDebugLogIndex, 0);
}

TEST_F(DumpLogTest, BrowseReplacesTheTargetWithTheChosenFile) {
    frmDumpLog form(true, Now);
    form.LoadForm();
    ScriptedPrompts script;
    // An empty name stands for a cancelled choice and must leave the target as it was.
    script.answerFile("").answerFile("/tmp/other.txt");
    form.btnBrowse.UserClick();
    EXPECT_EQ(form.txtTarget.Text(), target());
    form.btnBrowse.UserClick();
    EXPECT_EQ(form.txtTarget.Text(), "/tmp/other.txt");
    EXPECT_EQ(script.asked()[0].title, "Select Communications Log File");
    EXPECT_EQ(script.asked()[0].text, "All Files (*.*)|*.*|Text Files(*.txt)|*.txt|");
}

TEST_F(DumpLogTest, WithoutARingTheWindowShowsItEmpty) {
    // The fixture has made a ring, so it is taken away before the window loads.
    gaDebugLog.reset();
    frmDumpLog form(true, Now);
    form.LoadForm();
    EXPECT_EQ(form.lblBufferStats.Caption(), "Buffer Status: 0/0");
    ASSERT_TRUE(form.btnOK.UserClick());
    // The dump ends with the column headings, as there are no entries to follow them.
    EXPECT_TRUE(written().endsWith("CKSUM\r\n"));
}
