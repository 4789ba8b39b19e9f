#include "users/frmsecurity.h"
#include "users/frmsecuritydetail.h"
#include "users/list_rows.h"
#include "users/user_store.h"

#include "users_fixture.h"

namespace strovel {
namespace {

using test::Press;

class SecurityTest : public test::UsersDbTest {
protected:
    SecurityTest() : list(ws, db) { list.LoadForm(); }

    // Moves the list to a user's row.
    void Select(const QString& id) {
        list.Users().FindFirst("[User ID] = ?", {id});
        ASSERT_FALSE(list.Users().NoMatch()) << id.toStdString();
    }
    // Scripts the editor: `fill` works its boxes, then OK is pressed.
    void EditorOK(std::function<void(frmSecurityDetail&)> fill) {
        windows.then("frmSecurityDetail", [fill](controls::Form& form) {
            auto& editor = static_cast<frmSecurityDetail&>(form);
            fill(editor);
            editor.btnOK.SetValue(true);
        });
    }

    frmSecurity list;
};

TEST_F(SecurityTest, AdministratorCannotBeDeletedNorLoseTheAdministratorBox) {
    Select("ADMIN");
    prompts.answerWindow("frmMsgDialog", Press(1, "Cannot delete System Administrator user:  ADMIN"));
    list.DeleteRecord();
    EXPECT_EQ(StoredUser("ADMIN"), "System Administrator|-32737");

    // Its editor, centred over the list, shows the box ticked and disabled; the other boxes still change.
    list.Move(1500, 1200, 6000, 4500);
    EditorOK([](frmSecurityDetail& editor) {
        EXPECT_EQ(editor.Caption(), "Edit User");
        EXPECT_EQ(editor.Left(), 1500 + (6000 - editor.Width()) / 2);
        EXPECT_EQ(editor.Top(), 1200 + (4500 - editor.Height()) / 2);
        EXPECT_EQ(editor.chkAdministrator.Value(), controls::vbChecked);
        EXPECT_FALSE(editor.chkAdministrator.Enabled());
        EXPECT_FALSE(editor.chkAdministrator.UserClick());
        editor.chkProjectOwner.UserClick();
        EXPECT_EQ(editor.txtNewPassword.Text(), frmSecurityDetail::kPasswordPlaceholder);
    });
    const QString hash = StoredHash("ADMIN");
    list.EditRecord();
    EXPECT_EQ(StoredUser("ADMIN"), "System Administrator|-32753");
    EXPECT_EQ(StoredHash("ADMIN"), hash); // an untouched password box keeps the stored hash

    // Any other user can be deleted after the question.
    Select("JANE");
    prompts.answerWindow("frmMsgDialog", Press(2, "Delete User:  JANE ?"));
    list.DeleteRecord();
    EXPECT_EQ(Count("Users"), 2);
    prompts.answerWindow("frmMsgDialog", Press(1, "Delete User:  JANE ?"));
    list.DeleteRecord();
    EXPECT_EQ(Count("Users"), 1);
    // The last row was deleted: the list moves to the one before it.
    EXPECT_EQ(list.Users()["User ID"].toString(), "ADMIN");
}

TEST_F(SecurityTest, AddingAUserStoresTheHashAndThePermissionBits) {
    EditorOK([](frmSecurityDetail& editor) {
        EXPECT_EQ(editor.Caption(), "Add User");
        EXPECT_FALSE(editor.btnOK.Enabled());
        editor.txtUserID.SetText(" bob_1 ");
        EXPECT_TRUE(editor.btnOK.Enabled());
        editor.txtName.SetText("Bob");
        editor.txtNewPassword.SetText("pw");
        editor.txtConfirmPassword.SetText("PW");
        editor.chkAdministrator.UserClick();
        editor.chkEditEvents.UserClick();
        editor.chkProjectOwner.UserClick();
    });
    list.AddRecord();
    EXPECT_EQ(StoredUser("BOB_1"), "Bob|-32744");
    EXPECT_TRUE(VerifyPassword(StoredHash("BOB_1"), "BOB_1", "pw"));
    EXPECT_EQ(list.Users()["User ID"].toString(), "BOB_1"); // the list moves to the new row

    // Empty password boxes: the blank-password question; Yes stores the hash of the new ID alone.
    EditorOK([](frmSecurityDetail& editor) {
        editor.txtUserID.SetText("CAROL");
        editor.txtName.SetText("Carol");
    });
    prompts.answerWindow("frmMsgDialog", Press(1, "New password is blank.  Do you want a blank password?"));
    list.AddRecord();
    EXPECT_TRUE(VerifyPassword(StoredHash("CAROL"), "CAROL", ""));
    EXPECT_EQ(StoredUser("CAROL"), "Carol|0");
}

TEST_F(SecurityTest, UserIdsThatCouldLeaveTheProgramFolderAreRefused) {
    for (const QString& id : {QString("../X"), QString(".."), QString("A/B"), QString("A B")}) {
        windows.then("frmSecurityDetail", [id](controls::Form& form) {
            auto& editor = static_cast<frmSecurityDetail&>(form);
            editor.txtUserID.SetText(id);
            editor.txtNewPassword.SetText("pw");
            editor.txtConfirmPassword.SetText("pw");
            editor.btnOK.SetValue(true);
            EXPECT_TRUE(editor.Visible()) << id.toStdString(); // refused: the editor stays open
            editor.btnCancel.SetValue(true);
        });
        prompts.answerWindow("frmMsgDialog", Press(1, "A user ID may contain only letters, digits"));
        list.AddRecord();
    }
    EXPECT_EQ(Count("Users"), 2);
}

TEST_F(SecurityTest, RenamingNeedsANewPasswordAndDuplicatesAreRefused) {
    Select("JANE");
    windows.then("frmSecurityDetail", [this](controls::Form& form) {
        auto& editor = static_cast<frmSecurityDetail&>(form);
        // Retyping the same ID in lower case counts as a change of ID.
        editor.txtUserID.SetText("jane");
        prompts.answerWindow("frmMsgDialog", Press(1, "UserID has changed.  Please re-enter the new password"));
        editor.btnOK.SetValue(true);
        EXPECT_TRUE(editor.Visible());
        editor.txtUserID.SetText("JOAN");
        editor.txtNewPassword.SetText("abc");
        editor.txtConfirmPassword.SetText("abd");
        prompts.answerWindow("frmMsgDialog", Press(1, "Password confirmation has failed."));
        editor.btnOK.SetValue(true);
        EXPECT_TRUE(editor.Visible());
        editor.txtConfirmPassword.SetText("ABC");
        editor.btnOK.SetValue(true);
    });
    list.EditRecord();
    EXPECT_EQ(StoredUser("JANE"), "");
    EXPECT_EQ(StoredUser("JOAN"), "Jane Doe|8");
    EXPECT_TRUE(VerifyPassword(StoredHash("JOAN"), "JOAN", "abc"));

    // An ID that another row has: the error is reported, [Users] is unchanged, and the editor comes
    // back with what was typed until it is cancelled.
    EditorOK([](frmSecurityDetail& editor) {
        editor.txtUserID.SetText("admin");
        editor.txtName.SetText("Impostor");
        editor.txtNewPassword.SetText("x");
        editor.txtConfirmPassword.SetText("x");
    });
    prompts.answerWindow("frmMsgDialog", Press(1, "Unexpected error saving user."));
    windows.then("frmSecurityDetail", [](controls::Form& form) {
        auto& editor = static_cast<frmSecurityDetail&>(form);
        EXPECT_EQ(editor.txtName.Text(), "Impostor");
        editor.btnCancel.SetValue(true);
    });
    list.AddRecord();
    EXPECT_EQ(Count("Users"), 2);
    EXPECT_EQ(StoredUser("ADMIN"), "System Administrator|-32737");
}

// A failed save undoes only the transaction it began: one that was open before it stays open, with its
// changes, whether the save failed before its own transaction or inside it.
TEST_F(SecurityTest, AFailedSaveRollsBackOnlyTheTransactionItBegan) {
    ws.BeginTrans();
    db.Execute("UPDATE [Users] SET [Name] = ? WHERE [User ID] = ?", {"Outer", "JANE"}, dao::dbFailOnError);
    Select("JANE");
    AbandonSave(ws, list.Users(), RememberRow(ws, list.Users()));
    EXPECT_EQ(ws.TransactionLevel(), 1);

    EditorOK([](frmSecurityDetail& editor) {
        editor.txtUserID.SetText("ADMIN");
        editor.txtNewPassword.SetText("x");
        editor.txtConfirmPassword.SetText("x");
    });
    prompts.answerWindow("frmMsgDialog", Press(1, "Unexpected error saving user."));
    windows.then("frmSecurityDetail",
                 [](controls::Form& form) { static_cast<frmSecurityDetail&>(form).btnCancel.SetValue(true); });
    list.AddRecord();
    EXPECT_EQ(ws.TransactionLevel(), 1);
    ws.CommitTrans();
    EXPECT_EQ(StoredUser("JANE"), "Outer|8");
    EXPECT_EQ(Count("Users"), 2);
}

// After Delete, whatever its outcome, the grid has the focus.
TEST_F(SecurityTest, DeleteLeavesTheFocusInTheGrid) {
    list.Show();
    const struct {
        const char* user;
        int button;
        const char* message;
    } cases[] = {{"ADMIN", 1, "Cannot delete System Administrator"},
                 {"JANE", 2, "Delete User:  JANE ?"},
                 {"JANE", 1, "Delete User:  JANE ?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Select(c.user);
        list.btnEdit.SetFocus();
        prompts.answerWindow("frmMsgDialog", Press(c.button, c.message));
        list.DeleteRecord();
        EXPECT_EQ(list.ActiveControl(), &list.tdgUsers);
    }
    EXPECT_EQ(Count("Users"), 1);
}

TEST_F(SecurityTest, SavingOwnRecordChangesPermissionAtOnceButNotAdministrator) {
    gsUserID = "JANE";
    glPermission = giPERM_EDIT_EVENTS;
    gbAdministrator = true;
    QString eventsEdit = "Edit";
    gEventLogPermissionControls.setEditCaption = [&](const QString& caption) { eventsEdit = caption; };

    Select("JANE");
    EditorOK([](frmSecurityDetail& editor) {
        EXPECT_EQ(editor.chkEditEvents.Value(), controls::vbChecked);
        editor.chkEditEvents.UserClick();
        editor.chkSystemConfigs.UserClick();
    });
    list.EditRecord();
    EXPECT_EQ(glPermission, giPERM_SYSTEM_CONFIGS);
    EXPECT_EQ(eventsEdit, "View");
    EXPECT_TRUE(gbAdministrator);
    EXPECT_EQ(StoredUser("JANE"), "Jane Doe|1");
}

TEST_F(SecurityTest, KeysRunAddAndDeleteAndAreConsumed) {
    Select("ADMIN");
    prompts.answerWindow("frmMsgDialog", Press(1, "Cannot delete System Administrator"));
    int16_t key = '-';
    list.KeyPress(key);
    EXPECT_EQ(key, 0);
    windows.then("frmSecurityDetail",
                 [](controls::Form& form) { static_cast<frmSecurityDetail&>(form).btnCancel.SetValue(true); });
    key = '+';
    list.KeyPress(key);
    key = 'a';
    list.KeyPress(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Count("Users"), 2);
}

TEST_F(SecurityTest, GridShowsTheUsersAndFollowsTheList) {
    list.Show();
    controls::Grid& grid = list.tdgUsers;
    ASSERT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(grid.Columns(0).Caption(), "User ID");
    EXPECT_EQ(grid.Columns(1).Caption(), "Name");
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.CellValue(1, 0).toString(), "JANE");
    // Rows change only through the editor.
    EXPECT_FALSE(grid.UserEditCell(1, 0, "X/Y"));
    EXPECT_EQ(StoredUser("JANE"), "Jane Doe|8");

    // A double click edits the row the user picked.
    ASSERT_TRUE(grid.UserSelectCell(1, 1));
    windows.then("frmSecurityDetail", [](controls::Form& form) {
        auto& editor = static_cast<frmSecurityDetail&>(form);
        EXPECT_EQ(editor.txtUserID.Text(), "JANE");
        editor.btnCancel.SetValue(true);
    });
    EXPECT_TRUE(grid.UserDoubleClick());

    // An added row shows at once and becomes the current one.
    EditorOK([](frmSecurityDetail& editor) {
        editor.txtUserID.SetText("KIM");
        editor.txtNewPassword.SetText("k");
        editor.txtConfirmPassword.SetText("k");
    });
    list.AddRecord();
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.CellValue(grid.Row(), 0).toString(), "KIM");

    // Column sizing: at least 60 twips once resized above 0; a hidden column comes back at 60.
    grid.UserResizeColumn(0, 30);
    EXPECT_EQ(grid.Columns(0).Width(), 60);
    grid.UserResizeColumn(0, 0);
    EXPECT_EQ(grid.Columns(0).Width(), 0);
    grid.Columns(1).SetVisible(false);
    grid.UserResizeColumn(1, 900);
    EXPECT_TRUE(grid.Columns(1).Visible());
    EXPECT_EQ(grid.Columns(1).Width(), 60);
    grid.UserResizeColumn(1, 900);
    EXPECT_EQ(grid.Columns(1).Width(), 900);
}

TEST_F(SecurityTest, WindowPlaceAndColumnsAreKeptInTheUserIni) {
    list.Move(1500, 1200, 6000, 4500);
    list.tdgUsers.Columns(0).SetOrder(1);
    list.tdgUsers.Columns(1).SetOrder(0);
    list.tdgUsers.Columns(1).SetWidth(2500);
    list.UnloadForm();
    EXPECT_EQ(ReadIni("Desktop", "SecurityPosition", "", gsUserIniFile), "1200,1500,4500,6000");
    EXPECT_EQ(ReadIni("Desktop", "SecurityGrid_O", "", gsUserIniFile), "1&0&");
    frmSecurity again(ws, db);
    again.LoadForm();
    EXPECT_EQ(again.Left(), 1500);
    EXPECT_EQ(again.Width(), 6000);
    EXPECT_EQ(again.tdgUsers.Columns(0).Order(), 1);
    EXPECT_EQ(again.tdgUsers.Columns(1).Width(), 2500);
}

} // namespace
} // namespace strovel
