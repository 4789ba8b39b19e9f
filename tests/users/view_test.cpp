/*
 * Puts a FormView over the user windows and looks at the Qt widgets in it, found by control name,
 * to check password masking, the user grid and the column widths. Each form is loaded before its
 * view is made, and a later change to a control shows in the widget. The column test also relies
 * on the user INI, where unloading a window stores its layout.
 */
#include "platform/controls/view.h"
#include "support/header_checks.h"
#include "users/frmclient.h"
#include "users/frmlogin.h"
#include "users/frmsecurity.h"
#include "users/frmsecuritydetail.h"
#include "users/frmsetpassword.h"

#include "users_fixture.h"

#include <QLineEdit>
#include <QTableView>

namespace strovel {
namespace {

using ViewTest = test::UsersDbTest;

// Password boxes never show what is typed; the other boxes do.
TEST_F(ViewTest, PasswordBoxesShowStars) {
    frmLogin login(db);
    login.LoadForm();
    controls::FormView loginView(login, true);
    loginView.widget()->show();
    ASSERT_NE(loginView.find<QLineEdit>("txtPassword"), nullptr);
    EXPECT_EQ(loginView.find<QLineEdit>("txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(loginView.find<QLineEdit>("txtUserID")->echoMode(), QLineEdit::Normal);

    frmSecurity list(ws, db);
    list.LoadForm();
    // The editor is opened without the list's AddRecord, so gbAddNew is set here, before LoadForm.
    // It is a global that the fixture's ResetUser clears again.
    gbAddNew = true;
    frmSecurityDetail editor(list);
    editor.LoadForm();
    controls::FormView editorView(editor, true);
    editorView.widget()->show();
    for (const char* name : {"txtNewPassword", "txtConfirmPassword"}) {
        auto* box = editorView.find<QLineEdit>(name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->echoMode(), QLineEdit::Password) << name;
    }
    EXPECT_EQ(editorView.find<QLineEdit>("txtName")->echoMode(), QLineEdit::Normal);

    frmSetPassword change(db);
    change.LoadForm();
    controls::FormView changeView(change, true);
    changeView.widget()->show();
    for (const char* name : {"txtCurrentPassword", "txtNewPassword", "txtConfirmPassword"})
        EXPECT_EQ(changeView.find<QLineEdit>(name)->echoMode(), QLineEdit::Password) << name;

    // The box shows the text plainly again once its password character is taken away, and stays bound.
    login.txtPassword.SetPasswordChar(QString());
    login.txtPassword.SetText("typed");
    EXPECT_EQ(loginView.find<QLineEdit>("txtPassword")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(loginView.find<QLineEdit>("txtPassword")->text(), "typed");
}

TEST_F(ViewTest, UserListShowsItsGrid) {
    frmSecurity list(ws, db);
    list.LoadForm();
    controls::FormView view(list);
    view.widget()->show();
    auto* table = view.find<QTableView>("tdgUsers");
    ASSERT_NE(table, nullptr);
    // The two rows are ADMIN from the master database and JANE from the fixture.
    EXPECT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), "Name");
}

// The list windows' columns are as wide as their captions until the user saves other widths.
TEST_F(ViewTest, ListColumnsFitTheirCaptionsAndASavedLayoutWins) {
    frmSecurity users(ws, db);
    frmClient clients(ws, db);
    const struct {
        controls::Form& form;
        controls::Grid& grid;
        const char* name;
    } lists[] = {{users, users.tdgUsers, "tdgUsers"}, {clients, clients.tdgClients, "tdgClients"}};
    for (const auto& list : lists) {
        list.form.LoadForm();
        {
            // The view lives in its own block so that it is gone before the form is unloaded and
            // loaded again.
            controls::FormView view(list.form);
            view.widget()->show();
            auto* table = view.find<QTableView>(list.name);
            ASSERT_NE(table, nullptr);
            // No layout has been saved in this test's user INI yet, so these are the widths fitted
            // to the captions.
            test::ExpectCaptionsUncut(*table, list.name);
        }
        const int last = list.grid.ColumnCount() - 1;
        list.grid.Columns(last).SetWidth(500);
        // Unloading writes the width of 500 to the user INI, and the next LoadForm reads it back
        // in place of the caption's width.
        list.form.UnloadForm();
        list.form.LoadForm();
        EXPECT_EQ(list.grid.Columns(last).Width(), 500) << list.name;
        list.form.UnloadForm();
    }
}

} // namespace
} // namespace strovel
