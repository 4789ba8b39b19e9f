// A screen reader walking the windows (Qt's accessibility, as the desktop's bridge reads them) while windows unload:
// what Qt still holds of a window that goes (its widgets wait to be deleted, a modal window's loop may run first)
// answers empty from the moment the window starts to unload and never reaches a control that is gone.
#include "events_table.h"
#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/controls/view.h"
#include "platform/dao/dao.h"
#include "support/accessible_reader.h"
#include "support/freed_memory.h"
#include "support/pump_until.h"
#include "support/scoped_value.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

// A window of every kind of control that shows text, over three rows of a table.
class frmRead : public Form {
public:
    Data dbEvents{*this, "dbEvents"};
    Grid tdgEvents{*this, "tdgEvents"};
    TextBox txtName{*this, "txtName"};
    TextBox txtNotes{*this, "txtNotes"};
    Label lblName{*this, "lblName"};
    ListBox lstRolls{*this, "lstRolls"};
    ComboBox cmbSource{*this, "cmbSource"};
    CommandButton btnOK{*this, "btnOK"};
    // What the reader heard of the grid while the window unloaded.
    QString heardInUnload;

    frmRead() : Form("frmRead") {
        tdgEvents.SetDataSource(&dbEvents);
        txtName.SetText("Reel one");
        txtNotes.SetMultiLine(true);
        txtNotes.SetText("first\r\nsecond");
        lblName.SetCaption("&Name");
        lstRolls.AddItem("A001");
        cmbSource.AddItem("LTC");
        btnOK.SetCaption("OK");
        Unload = [this](bool&) {
            for (QTableView* view : GridViews())
                heardInUnload += AccessibleTable(view);
        };
    }
    // The grid's views Qt holds, those waiting to be deleted too.
    static QList<QTableView*> GridViews() {
        QList<QTableView*> views;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* view = qobject_cast<QTableView*>(w); view && view->objectName() == "tdgEvents") views << view;
        return views;
    }
};

class AccessibleReadingTest : public FolderTest {
protected:
    void SetUp() override {
        path = folders.programFile("Read.tsn");
        ASSERT_NO_FATAL_FAILURE(test::CreateEventsTable(path));
        ws = dao::Workspace("Read");
        db_ = ws.OpenDatabase(path);
    }
    void TearDown() override { db_.Close(); }

    // Shows the window over the table's rows.
    void Open(frmRead& form) {
        form.dbEvents.SetRecordset(db_.OpenRecordset("SELECT * FROM [Events] ORDER BY [ID]", dao::dbOpenDynaset));
        form.Show();
    }

    static constexpr char kRead[] = "3 x 3: ID|Scene|Frames";
    // An error a read meets fails the test as an unexpected message.
    ScriptedPrompts prompts;
    QtWindowHost host;
    const ScopedInstall<WindowHost> installed{CurrentWindowHost, SetWindowHost, &host};
    QString path;
    dao::Workspace ws;
    dao::Database db_;
};

// As File > New Project while a project is open: a command unloads and deletes a window with a grid, then a modal
// window comes up (its loop runs before the closed window's widgets are deleted) while the reader reads without pause.
TEST_F(AccessibleReadingTest, AWindowUnloadedAndDeletedUnderAReaderAnswersEmptyAndIsNeverReachedAgain) {
    const FreedMemoryPoisoned poisoned;
    auto form = std::make_unique<frmRead>();
    Open(*form);
    AccessibleReader reader;
    ASSERT_TRUE(PumpUntil([&] { return reader.Walks() >= 2; }));
    ASSERT_EQ(frmRead::GridViews().size(), 1);
    const QPointer<QTableView> view = frmRead::GridViews().first();
    EXPECT_EQ(AccessibleTable(view), kRead);
    EXPECT_GT(reader.CellsRead(), 0) << "the reader read the grid's cells";
    // The header of a cell read before and gone since (a row removed) is asked for as column -1.
    EXPECT_EQ(view->model()->headerData(-1, Qt::Horizontal).toString(), "");

    QString heardInUnload, heardAfter;
    bool waited = false;
    QEventLoop command;
    QTimer::singleShot(0, [&] {
        form->UnloadForm();
        heardInUnload = form->heardInUnload;
        form->dbEvents.Recordset().Close();
        form.reset();
        const int walked = reader.Walks();
        QEventLoop modal;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (reader.Walks() >= walked + 5) modal.quit();
        });
        poll.start(1);
        modal.exec();
        waited = !view.isNull();
        if (view) heardAfter = AccessibleTable(view);
        command.quit();
    });
    command.exec();
    EXPECT_EQ(heardInUnload, "0 x 0: ") << "from the moment the window starts to unload";
    EXPECT_TRUE(waited) << "the closed window's widgets waited for the modal window's loop";
    EXPECT_EQ(heardAfter, "0 x 0: ");
    EXPECT_TRUE(PumpUntil([&] { return view.isNull(); })) << "the widgets are deleted once the command has run";
}

// A window unloaded and shown again: its new view reads the rows, its old one (still waiting) nothing, and the form
// that stays loaded when its Unload refuses goes on answering.
TEST_F(AccessibleReadingTest, AWindowShownAgainReadsItsRowsAndOneThatRefusesToUnloadGoesOnAnswering) {
    frmRead form;
    Open(form);
    AccessibleReader reader;
    form.Unload = [](bool& cancel) { cancel = true; };
    EXPECT_FALSE(form.UnloadForm());
    ASSERT_EQ(frmRead::GridViews().size(), 1);
    EXPECT_EQ(AccessibleTable(frmRead::GridViews().first()), kRead) << "a refused unload leaves the window as it was";

    form.Unload = nullptr;
    QList<QTableView*> views;
    QEventLoop command;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(form.UnloadForm());
        Open(form);
        views = frmRead::GridViews();
        command.quit();
    });
    command.exec();
    ASSERT_EQ(views.size(), 2) << "the old view waits to be deleted beside the new one";
    QStringList heard;
    for (QTableView* view : views)
        heard << AccessibleTable(view);
    heard.sort();
    EXPECT_EQ(heard, QStringList({"0 x 0: ", kRead}));
    form.UnloadForm();
    form.dbEvents.Recordset().Close();
}

} // namespace
