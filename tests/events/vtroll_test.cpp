/*
 * Checks how VT rolls are named, added, renamed and deleted, and how their transfer date is read.
 * The tests work the roll window, answer its editor through queued scripts and compare the stored
 * rows afterwards. An event log open beside it shows that events and the chosen roll follow a
 * rename or a deletion. The date test types into the drawn editor instead of setting its controls
 * from code.
 */
#include "events/frmvtrolldetail.h"

#include "events_fixture.h"

#include "support/scoped_locale.h"
#include "support/window_driver.h"

#include <QDate>

namespace strovel {
namespace {

class VTRollTest : public test::EventsTest {
protected:
    // Hides the fixture's helper of the same name, so in these tests `Editor` scripts the roll
    // editor and not the event editor.
    void Editor(std::function<void(frmVTRollDetail&)> act) {
        prompts.answerWindow("frmVTRollDetail", [act](ModalWindow& window) {
            auto& editor = static_cast<frmVTRollDetail&>(*controls::FormOfModalWindow(window));
            act(editor);
            editor.Hide();
            return 0;
        });
    }
    // Dots in place of spaces make the padding visible: "    VT01" reads "....VT01".
    QString Rolls() { return Column("VT Roll", "VT Rolls").replace(' ', '.'); }
};

TEST_F(VTRollTest, NamesAreEightCharactersRightAlignedAndProposedFromTheLastRow) {
    frmVTRoll& rolls = OpenVTRollWindow();
    EXPECT_TRUE(gaFormOpen[kFormVTRoll]);
    Editor([](frmVTRollDetail& e) {
        EXPECT_EQ(e.Caption(), "Add VT Roll");
        EXPECT_EQ(e.txtVTRoll.Text(), "1");
        EXPECT_EQ(e.txtDescription.Text(), "VT Roll 1");
        EXPECT_EQ(e.txtUserID.Text(), "JANE");
        // A name of blanks only counts as empty, so OK is disabled.
        e.txtVTRoll.SetText("   ");
        EXPECT_FALSE(e.btnOK.Enabled());
        // The name is put in capitals and padded on the left to eight characters: "vt9" becomes
        // five spaces and VT9.
        e.txtVTRoll.SetText("vt9");
        EXPECT_TRUE(e.btnOK.UserClick());
    });
    rolls.AddVTRoll();
    Editor([](frmVTRollDetail& e) {
        // The proposal counts on from the last roll, VT9, and is already padded; the description
        // uses the name without its padding.
        EXPECT_EQ(e.txtVTRoll.Text(), "    VT10");
        EXPECT_EQ(e.txtDescription.Text(), "VT Roll VT10");
        EXPECT_TRUE(e.btnOK.UserClick());
    });
    int16_t plus = '+';
    rolls.tdgVTRoll.UserKeyPress(plus);
    EXPECT_EQ(Rolls(), ".....VT9|....VT10");

    // A name that exists is refused; the editor comes back with what was typed until cancelled.
    Editor([](frmVTRollDetail& e) {
        e.txtVTRoll.SetText("vt9");
        EXPECT_TRUE(e.btnOK.UserClick());
    });
    prompts.answerMsgDialog("OK", "Unexpected error saving VT Roll.");
    Editor([](frmVTRollDetail& e) {
        EXPECT_EQ(e.txtVTRoll.Text(), "vt9");
        EXPECT_TRUE(e.btnCancel.UserClick());
    });
    rolls.AddVTRoll();
    EXPECT_EQ(Rolls(), ".....VT9|....VT10");
    // Neither the refused store nor the cancel may leave a transaction open.
    EXPECT_EQ(gwsMain.TransactionLevel(), 0);
}

TEST_F(VTRollTest, DeletingAndRenamingCarryTheEventsAndTheLogsChoice) {
    AddRoll("    VT01");
    AddRoll("    VT02");
    AddEventRow({{"VT Roll", "    VT01"}, {"Event Number", 1}});
    AddEventRow({{"VT Roll", "    VT02"}, {"Event Number", 2}});
    SetLastRoll(1);
    frmEvents& log = OpenLog();
    frmVTRoll& rolls = OpenVTRollWindow();
    // Edit and delete act on the current row of the roll window, so the test first makes sure that
    // it is VT01.
    ASSERT_EQ(rolls.Rolls()["VT Roll"].toString(), "    VT01");
    Editor([](frmVTRollDetail& e) {
        EXPECT_EQ(e.Caption(), "Edit VT Roll");
        // The apostrophe would end a quoted string in SQL text, so this name also tests how the
        // rename reaches the events and the log.
        e.txtVTRoll.SetText("a'1");
        EXPECT_TRUE(e.btnOK.UserClick());
    });
    rolls.EditVTRoll();
    EXPECT_EQ(Column("VT Roll"), "     A'1|    VT02");
    EXPECT_EQ(log.cmbVTRoll.Text(), "     A'1");
    EXPECT_EQ(Listed(log, "Event Number"), "1");

    prompts.answerMsgDialog("OK", "WARNING:  ANY ASSOCIATED EVENTS WILL ALSO BE DELETED!\n\nDelete VT Roll:  A'1 ?");
    rolls.DeleteVTRoll();
    EXPECT_EQ(Rolls(), "....VT02");
    EXPECT_EQ(Column("VT Roll"), "    VT02");
    // The chosen roll is gone, so the log moves to the one that remains, now at index 0, and lists
    // its event.
    EXPECT_EQ(log.cmbVTRoll.ListIndex(), 0);
    EXPECT_EQ(Listed(log, "Event Number"), "2");
    prompts.answerMsgDialog("OK", "Delete VT Roll:  VT02 ?");
    rolls.DeleteVTRoll();
    // With no rolls left, the command gives this message instead of asking for confirmation.
    prompts.answerMsgDialog("OK", "There are no VT Rolls to delete");
    rolls.DeleteVTRoll();
}

TEST_F(VTRollTest, ReadOnlyWindowStoresNothing) {
    AddRoll("    VT01");
    // The user is still JANE, so she no longer owns the project. This is set before the window
    // opens because its caption and buttons depend on it.
    gsProjectOwner = "BOB";
    frmVTRoll& rolls = OpenVTRollWindow();
    EXPECT_EQ(rolls.Caption(), "VT Rolls (Read Only)");
    EXPECT_EQ(rolls.btnEdit.Caption(), "View");
    EXPECT_FALSE(rolls.Toolbar1.Buttons(2).Visible());
    int16_t minus = '-';
    // No answer is queued for a delete question, and the roll must still be there at the end.
    rolls.tdgVTRoll.UserKeyPress(minus);
    Editor([](frmVTRollDetail& e) {
        EXPECT_EQ(e.Caption(), "Edit VT Roll (Read Only)");
        EXPECT_FALSE(e.txtDescription.Enabled());
        // Code can set the text of a disabled box, so this shows that OK itself stores nothing in
        // a read-only editor.
        e.txtDescription.SetText("changed");
        EXPECT_TRUE(e.btnOK.UserClick());
    });
    rolls.EditVTRoll();
    Editor([](frmVTRollDetail& e) { EXPECT_TRUE(e.btnOK.UserClick()); });
    rolls.AddVTRoll();
    EXPECT_EQ(Column("Description", "VT Rolls"), "VT01");
    EXPECT_EQ(Rolls(), "....VT01");
}

// The Transfer Date typed into the drawn editor, key by key, is read as every date box reads it: the stored roll gets
// that day (an empty box no date). A text that is no date is refused with one message and the editor stays open with
// the text typed, the date stored before kept.
TEST_F(VTRollTest, TheTransferDateIsReadAsEveryDateBoxReadsItOrRefusedWithTheEditorOpen) {
    // The locale decides how bare digits are read: 251126 is day first in en_GB, 261201 is year
    // first in ko_KR, and both mean a day in 2026. November has no 31st, so 31/11/2026 is refused.
    const struct {
        const char* locale;
        bool add;
        const char* typed;
        QDate stored;        // invalid with a pattern: refused
        const char* pattern; // of the refusal
    } cases[] = {
        {"en_GB", false, "251126", {2026, 11, 25}, nullptr},
        {"en_GB", false, "25112026", {2026, 11, 25}, nullptr},
        {"en_GB", true, "25112026", {2026, 11, 25}, nullptr},
        {"en_GB", false, "25/11/2026", {2026, 11, 25}, nullptr},
        {"en_GB", false, "2026-11-25", {2026, 11, 25}, nullptr},
        {"en_GB", false, "", {}, nullptr},
        {"en_GB", false, "31/11/2026", {}, "dd/mm/yyyy"},
        {"en_GB", true, "31/11/2026", {}, "dd/mm/yyyy"},
        {"ko_KR", false, "261201", {2026, 12, 1}, nullptr},
        {"ko_KR", false, "12012026", {2026, 12, 1}, nullptr},
        {"ko_KR", false, "2026. 12. 1.", {2026, 12, 1}, nullptr},
        {"ko_KR", false, "2026-12-01", {2026, 12, 1}, nullptr},
        {"ko_KR", false, "2026. 13. 1", {}, "yyyy. mm. dd."},
        {"ko_KR", false, "12/1/202", {}, "yyyy. mm. dd."},
    };
    const QDateTime before(QDate(2019, 11, 16), QTime(0, 0));
    test::OnScreen screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + (c.add ? " add [" : " edit [") + c.typed + "]");
        // Set before the window opens and kept until the case has unloaded it, so the whole edit
        // runs under one locale.
        test::ScopedLocale locale(c.locale);
        gdbProject.Execute("DELETE FROM [VT Rolls]");
        AddRoll("    VT01");
        gdbProject.Execute("UPDATE [VT Rolls] SET [Transfer Date] = ?", {before}, dao::dbFailOnError);
        frmVTRoll& rolls = OpenVTRollWindow();
        // The list of messages grows over all cases, so counting starts from its present length.
        const size_t asked = prompts.asked().size();
        const QString typed = QString::fromUtf8(c.typed);
        prompts.answerWindow("frmVTRollDetail", [&](ModalWindow& window) {
            return test::DriveModal(window, [&](test::WindowDriver& w) {
                // Home and then Shift+End select the old date, so typing replaces it. An empty
                // entry has nothing to type and needs Delete to clear the box.
                w.click("txtTransferDate").key(Qt::Key_Home).key(Qt::Key_End, Qt::ShiftModifier);
                if (typed.isEmpty())
                    w.key(Qt::Key_Delete);
                else
                    w.type(typed);
                w.click("btnOK");
                // An accepted date has closed the editor, so the checks on its controls apply only
                // to a refusal. There Cancel must end the edit.
                if (!c.pattern) return;
                EXPECT_TRUE(w.visible("txtTransferDate"));
                EXPECT_EQ(w.text("txtTransferDate"), typed);
                EXPECT_EQ(w.focused(), "txtTransferDate");
                w.click("btnCancel");
            });
        });
        if (c.pattern)
            prompts.answerMsgDialog(
                "OK", QStringLiteral("\"%1\" is not a valid date.\nPlease enter dates as %2.").arg(typed, c.pattern));
        if (c.add)
            rolls.AddVTRoll();
        else
            rolls.EditVTRoll();
        EXPECT_EQ(prompts.unanswered(), 0u);
        size_t refusals = 0;
        for (size_t i = asked; i < prompts.asked().size(); ++i)
            refusals += prompts.asked()[i].text.contains("is not a valid date");
        // The refusal must appear exactly once, and not at all for an accepted date.
        EXPECT_EQ(refusals, c.pattern ? 1u : 0u);
        // An accepted add stores the proposed name, VT02, which follows VT01.
        EXPECT_EQ(Rolls(), c.add && !c.pattern ? "....VT01|....VT02" : "....VT01");
        // The rolls' dates by name: the edited roll, then the one added.
        QList<QVariant> dates;
        auto rs =
            gdbProject.OpenRecordset("SELECT [Transfer Date] FROM [VT Rolls] ORDER BY [VT Roll]", dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            dates << rs[0];
        // The checks below take the first and last entries, which an empty list does not have.
        ASSERT_FALSE(dates.isEmpty());
        // After a refusal or an add, VT01 keeps its old date. An edit leaves a single row, so
        // first and last are then the same roll.
        if (c.pattern || c.add) EXPECT_EQ(dates.first().toDateTime(), before);
        if (!c.pattern) EXPECT_EQ(dates.last().toDate(), c.stored);
        // A value that cannot be converted also gives an invalid date, so the emptied box is
        // checked for a real null.
        if (!c.pattern && !c.stored.isValid()) EXPECT_TRUE(dates.last().isNull());
        UnloadVTRollWindow();
    }
}

} // namespace
} // namespace strovel
