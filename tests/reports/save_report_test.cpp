// Save Report and Export on the drawn dialog: the name typed into Target is the file written however the button is
// pressed while the box still holds the focus, in any script and at any length the file system takes; a file that
// cannot be written is named in the message and the dialog stays open with what was typed.

#include "reports_fixture.h"

#include "support/pump_until.h"
#include "support/window_driver.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>

namespace strovel::test {
namespace {

enum class Press { Click, AccessKey, Enter, PressAction };

const char* NameOf(Press press) {
    switch (press) {
    case Press::Click:
        return "a click";
    case Press::AccessKey:
        return "the access key";
    case Press::Enter:
        return "Enter";
    case Press::PressAction:
        return "the accessibility press action";
    }
    return "";
}

class SaveReportTest : public ReportsTest {
protected:
    SaveReportTest() {
        AddRoll("A001", "Day one");
        AddTake("A001", 1, "01:00:00:00", "01:00:01:00", "00:00:01:00", {{"Comments", "harbour at dawn"}});
        LogOn(1);
        WriteIni("Reports", "Definition", Definition(), gsUserIniFile);
        WriteIni("Reports", "Destination", "2", gsUserIniFile);
    }

    // The dialog on screen with an empty target box.
    std::unique_ptr<frmReports> EmptyTargetDialog(bool reportMode) {
        WriteIni(reportMode ? "Reports" : "Export", "TargetFilename", "", gsUserIniFile);
        auto d = Dialog(reportMode);
        d->txtTarget.SetText("");
        return d;
    }

    // Presses the File page's OK button the given way; the focus is in the target box.
    static void PressOK(WindowDriver& w, Press press) {
        switch (press) {
        case Press::Click:
            w.click("btnOK_2");
            break;
        case Press::AccessKey:
            w.alt('s');
            break;
        case Press::Enter:
            w.enter();
            break;
        case Press::PressAction: {
            // What a screen reader or an on-screen keyboard does: the button acts, the focus stays where it is.
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(w.widget("btnOK_2"));
            ASSERT_NE(button, nullptr);
            ASSERT_NE(button->actionInterface(), nullptr);
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            break;
        }
        }
    }
};

TEST_F(SaveReportTest, TheTypedNameIsWrittenHoweverSaveReportIsPressed) {
    OnScreen screen;
    const QString folder = folders.programFile(QString::fromUtf8("日本語の報告 フォルダ"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString longName = QString("Night shoot on the harbour wall ").repeated(7).left(196) + ".pdf";
    ASSERT_EQ(longName.size(), 200);
    const QString names[] = {QString::fromUtf8("報告書.pdf"), QString::fromUtf8("отчёт 1.pdf"), longName};
    int run = 0;
    for (const Press press : {Press::Click, Press::AccessKey, Press::Enter, Press::PressAction}) {
        for (const QString& name : names) {
            // Each run in a folder of its own, so that no file of an earlier run answers for it.
            const QString path = QDir(folder).filePath(QString::number(++run) + "/" + name);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            SCOPED_TRACE(std::string(NameOf(press)) + ": " + path.toStdString());
            auto d = EmptyTargetDialog(true);
            WindowDriver w(*d);
            w.click("txtTarget").type(path);
            ASSERT_EQ(w.focused(), "txtTarget");
            PressOK(w, press);
            ASSERT_TRUE(PumpUntil([&] { return !d->Visible(); })) << "the run ends with the dialog";
            EXPECT_EQ(prompts.unanswered(), 0u);
            EXPECT_TRUE(prompts.asked().empty()) << prompts.asked().front().text.toStdString();
            ASSERT_TRUE(QFile::exists(path));
            const QString text = PdfText(path);
            EXPECT_TRUE(text.contains("harbour at dawn") && text.contains("VT Roll A001")) << text.toStdString();
            EXPECT_EQ(ReadIni("Reports", "TargetFilename", "", gsUserIniFile).toStdString(), path.toStdString());
        }
    }
}

// A target under a regular file cannot be written (whoever runs the program): the message names the file, and the
// dialog stays open with the name, the rolls and the definition, so that another name can be typed and saved.
TEST_F(SaveReportTest, AFileThatCannotBeWrittenIsNamedAndTheDialogStaysWithItsFields) {
    OnScreen screen;
    const QString plain = folders.programFile("plain.pdf");
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString blocked = plain + QString::fromUtf8("/報告書.pdf");
    const QString written = folders.programFile("saved.pdf");
    for (const Press press : {Press::PressAction, Press::Enter, Press::Click}) {
        SCOPED_TRACE(NameOf(press));
        QFile::remove(written);
        const size_t asked = prompts.asked().size();
        auto d = EmptyTargetDialog(true);
        WindowDriver w(*d);
        w.click("txtTarget").type(blocked);
        prompts.answerMsgDialog("OK", blocked);
        PressOK(w, press);
        ASSERT_TRUE(PumpUntil([&] { return prompts.unanswered() == 0; })) << "no message";
        ASSERT_EQ(prompts.asked().size(), asked + 1);
        EXPECT_EQ(prompts.asked().back().text.count(blocked), 1) << prompts.asked().back().text.toStdString();
        EXPECT_TRUE(d->Visible());
        EXPECT_EQ(d->msTargetFile.toStdString(), blocked.toStdString());
        EXPECT_FALSE(w.text("txtTarget").isEmpty());
        EXPECT_EQ(w.text("txtTarget"), d->txtTarget.Text());
        EXPECT_EQ(d->SelectedRollIds(), QStringList{"A001"});
        EXPECT_EQ(d->txtReportName.Text(), "events_by_vt_roll.rpt");
        EXPECT_TRUE(QFileInfo(plain).isFile());

        // Another name typed over it is saved.
        w.click("txtTarget").key(Qt::Key_End).key(Qt::Key_Home, Qt::ShiftModifier).type(written);
        PressOK(w, press);
        ASSERT_TRUE(PumpUntil([&] { return !d->Visible(); }));
        EXPECT_TRUE(PdfText(written).contains("harbour at dawn"));
        EXPECT_EQ(prompts.asked().size(), asked + 1);
    }
}

// Export takes the typed name the same way: the one roll's file is written under it.
TEST_F(SaveReportTest, ExportTakesTheTypedNameWhenPressedWithoutLeavingTheBox) {
    OnScreen screen;
    const QString folder = folders.programFile(QString::fromUtf8("書き出し"));
    ASSERT_TRUE(QDir().mkpath(folder));
    int run = 0;
    for (const Press press : {Press::PressAction, Press::Enter}) {
        SCOPED_TRACE(NameOf(press));
        const QString path = QDir(folder).filePath(QString::fromUtf8("ロール %1.ftl").arg(++run));
        auto d = EmptyTargetDialog(false);
        WindowDriver w(*d);
        w.click("txtTarget").type(path);
        PressOK(w, press);
        ASSERT_TRUE(PumpUntil([&] { return !d->Visible(); }));
        EXPECT_TRUE(prompts.asked().empty()) << prompts.asked().front().text.toStdString();
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), run);
    }
}

} // namespace
} // namespace strovel::test
