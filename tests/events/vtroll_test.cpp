#include "events/frmvtrolldetail.h"

#include "events_fixture.h"

namespace strovel {
namespace {

class VTRollTest : public test::EventsTest {
protected:
    void Editor(std::function<void(frmVTRollDetail&)> act) {
        prompts.answerWindow("frmVTRollDetail", [act](ModalWindow& window) {
            auto& editor = static_cast<frmVTRollDetail&>(*controls::FormOfModalWindow(window));
            act(editor);
            editor.Hide();
            return 0;
        });
    }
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
        e.txtVTRoll.SetText("   ");
        EXPECT_FALSE(e.btnOK.Enabled());
        e.txtVTRoll.SetText("vt9");
        EXPECT_TRUE(e.btnOK.UserClick());
    });
    rolls.AddVTRoll();
    Editor([](frmVTRollDetail& e) {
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
    ASSERT_EQ(rolls.Rolls()["VT Roll"].toString(), "    VT01");
    Editor([](frmVTRollDetail& e) {
        EXPECT_EQ(e.Caption(), "Edit VT Roll");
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
    EXPECT_EQ(log.cmbVTRoll.ListIndex(), 0);
    EXPECT_EQ(Listed(log, "Event Number"), "2");
    prompts.answerMsgDialog("OK", "Delete VT Roll:  VT02 ?");
    rolls.DeleteVTRoll();
    prompts.answerMsgDialog("OK", "There are no VT Rolls to delete");
    rolls.DeleteVTRoll();
}

TEST_F(VTRollTest, ReadOnlyWindowStoresNothing) {
    AddRoll("    VT01");
    gsProjectOwner = "BOB";
    frmVTRoll& rolls = OpenVTRollWindow();
    EXPECT_EQ(rolls.Caption(), "VT Rolls (Read Only)");
    EXPECT_EQ(rolls.btnEdit.Caption(), "View");
    EXPECT_FALSE(rolls.Toolbar1.Buttons(2).Visible());
    int16_t minus = '-';
    rolls.tdgVTRoll.UserKeyPress(minus);
    Editor([](frmVTRollDetail& e) {
        EXPECT_EQ(e.Caption(), "Edit VT Roll (Read Only)");
        EXPECT_FALSE(e.txtDescription.Enabled());
        e.txtDescription.SetText("changed");
        EXPECT_TRUE(e.btnOK.UserClick());
    });
    rolls.EditVTRoll();
    Editor([](frmVTRollDetail& e) { EXPECT_TRUE(e.btnOK.UserClick()); });
    rolls.AddVTRoll();
    EXPECT_EQ(Column("Description", "VT Rolls"), "VT01");
    EXPECT_EQ(Rolls(), "....VT01");
}

} // namespace
} // namespace strovel
