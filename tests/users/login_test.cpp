/*
 * Drives the login and change-password windows by filling their boxes and setting a button's
 * value, then reads the outcome from the window's request, the global user variables, the program
 * INI, the log and the stored password hashes. Some tests load a window directly, while others go
 * through StartupLogin or RunOverrideLogin, which show it modally. Message and window answers are
 * queued before the press or call that needs them, because the dialog opens inside it. The user
 * variables are global, so a test that starts up again after a successful start clears them first.
 */
#include "foundation/frmsplash.h"
#include "users/frmlogin.h"
#include "users/frmsetpassword.h"
#include "users/login.h"
#include "users/user_store.h"

#include "users_fixture.h"

#include <QFile>

namespace strovel {
namespace {

using test::Press;

class LoginTest : public test::UsersDbTest {
protected:
    // Writes the program INI with the given keys, readable and writable by its owner alone.
    void WriteProgramIni(const QString& defaultUser, const QString& lastUser) {
        WriteIni("General", "DefaultUser", defaultUser, gsIniFile);
        WriteIni("General", "LastUser", lastUser, gsIniFile);
        // A file must exist before its permissions can be set, so this follows the writes. It also
        // takes away a write permission for others that an earlier step of the same test gave.
        QFile(gsIniFile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

TEST_F(LoginTest, StartupLoginRefusesUnknownUsersAndWrongPasswordsThenLogsIn) {
    frmLogin login(db);
    login.LoadForm();
    EXPECT_EQ(login.txtUserID.Text(), "USER"); // first start: no LastUser yet
    login.request.mode = LoginMode::Startup;

    prompts.answerWindow("frmMsgDialog", Press(1, "Invalid user name."))
        .answerWindow("frmMsgDialog", Press(1, "Invalid user name."))
        .answerWindow("frmMsgDialog", Press(1, "Invalid Password."));
    login.btnOK.SetValue(true); // "USER" is not in [Users]
    login.txtUserID.SetText("");
    login.btnOK.SetValue(true);
    // The blanks and lower case do not make this ID unknown: the third answer expects the password
    // message, so JANE was found.
    login.txtUserID.SetText(" jane ");
    login.txtPassword.SetText("wrong");
    login.btnOK.SetValue(true);
    EXPECT_EQ(login.request.result, LoginResult::None);
    EXPECT_TRUE(gsUserID.isEmpty());

    // Matches the fixture's "secret", because both are trimmed and put in upper case before
    // hashing.
    login.txtPassword.SetText("  SeCrEt ");
    login.btnOK.SetValue(true);
    EXPECT_EQ(login.request.result, LoginResult::Accepted);
    EXPECT_EQ(gsUserID, "JANE");
    EXPECT_EQ(gsUserName, "Jane Doe");
    EXPECT_EQ(gsUserIniFile, folders.programFile("JANE.INI"));
    EXPECT_EQ(ReadIni("General", "LastUser", "", gsIniFile), "JANE");
    EXPECT_TRUE(LogText().contains("D frmLogin::Form_load:User login as Jane Doe"));

    // The next start offers the last user.
    frmLogin again(db);
    again.LoadForm();
    EXPECT_EQ(again.txtUserID.Text(), "JANE");
}

TEST_F(LoginTest, LoginWindowHidesTheSplashWindowsOKButton) {
    frmSplash splash;
    splash.LoadForm();
    ASSERT_TRUE(splash.btnOK.Visible()); // the program INI is known, so the splash could be closed
    frmLogin login(db);
    login.LoadForm();
    EXPECT_FALSE(splash.btnOK.Visible());
}

TEST_F(LoginTest, OverrideLoginChangesNoUserVariables) {
    // The variables describe ADMIN while JANE logs in below, so a value overwritten by the login
    // shows up as a difference.
    gsUserID = "ADMIN";
    gsUserName = "System Administrator";
    gsUserIniFile = folders.programFile("ADMIN.INI");
    glPermission = -32737;
    WriteIni("General", "LastUser", "ADMIN", gsIniFile);

    frmLogin login(db);
    login.LoadForm();
    login.request.mode = LoginMode::Override;
    login.txtUserID.SetText("");
    login.SetCaption("Project Owner Override Login");
    login.txtUserID.SetText("jane");
    login.txtPassword.SetText("secret");
    login.btnOK.SetValue(true);

    EXPECT_EQ(login.request.result, LoginResult::Accepted);
    // The accepted ID is handed over in the request; a start-up login would put it in gsUserID and
    // LastUser.
    EXPECT_EQ(login.request.overrideUser, "JANE");
    EXPECT_EQ(gsUserID, "ADMIN");
    EXPECT_EQ(gsUserName, "System Administrator");
    EXPECT_EQ(gsUserIniFile, folders.programFile("ADMIN.INI"));
    EXPECT_EQ(glPermission, -32737);
    EXPECT_EQ(ReadIni("General", "LastUser", "", gsIniFile), "ADMIN");
    EXPECT_TRUE(LogText().contains("temporary login as Jane Doe"));
}

TEST_F(LoginTest, OverrideLoginWindowStartsEmptyAndGivesTheUser) {
    gsUserID = "ADMIN";
    windows.then("frmLogin", [](controls::Form& form) {
        auto& login = static_cast<frmLogin&>(form);
        EXPECT_EQ(login.Caption(), "Project Owner Override Login");
        // A plain LoadForm would offer USER here, since no LastUser is stored; the override login
        // empties the box.
        EXPECT_EQ(login.txtUserID.Text(), "");
        login.txtUserID.SetText("Jane");
        login.txtPassword.SetText("secret");
        login.btnOK.SetValue(true);
    });
    EXPECT_EQ(RunOverrideLogin(db), "JANE");
    windows.then("frmLogin", [](controls::Form& form) { static_cast<frmLogin&>(form).btnCancel.SetValue(true); });
    EXPECT_EQ(RunOverrideLogin(db), "");
    EXPECT_EQ(gsUserID, "ADMIN");
}

TEST_F(LoginTest, PermissionsAreReadForTheLoggedInUser) {
    gsUserID = "ADMIN";
    LoadUserPermissions(db);
    // -32737 is the administrator bit -32768 plus 31, which is what the five other permission
    // boxes add up to.
    EXPECT_EQ(glPermission, -32737);
    EXPECT_TRUE(gbAdministrator);
    gsUserID = "JANE";
    LoadUserPermissions(db);
    EXPECT_EQ(glPermission, giPERM_EDIT_EVENTS);
    EXPECT_FALSE(gbAdministrator);
    gsUserID = "GHOST";
    // With no row for GHOST the call throws, and JANE's bits stay in glPermission instead of being
    // cleared.
    EXPECT_THROW(LoadUserPermissions(db), StrovelError);
    EXPECT_EQ(glPermission, giPERM_EDIT_EVENTS);
}

TEST_F(LoginTest, StartupLoginShowsTheWindowAndCancelEndsIt) {
    windows.then("frmLogin", [](controls::Form& form) {
        auto& login = static_cast<frmLogin&>(form);
        EXPECT_EQ(login.request.mode, LoginMode::Startup);
        login.txtUserID.SetText("ADMIN");
        // The ADMIN of the master database has a blank password, so the empty box matches.
        login.txtPassword.SetText("");
        login.btnOK.SetValue(true);
    });
    EXPECT_TRUE(StartupLogin(db));
    EXPECT_EQ(gsUserID, "ADMIN");
    EXPECT_TRUE(LogText().contains("I Main::Main:User login as ADMIN"));

    // Without this the gsUserID left by ADMIN's login would still be there when the cancelled
    // start is checked.
    ResetUser();
    windows.then("frmLogin", [](controls::Form& form) { static_cast<frmLogin&>(form).btnCancel.SetValue(true); });
    EXPECT_FALSE(StartupLogin(db));
    EXPECT_TRUE(gsUserID.isEmpty());
    EXPECT_TRUE(LogText().contains("W Main::Main:Cancel User login, terminating program"));

    // A login window that fails never lets the start-up go on.
    windows.then("frmLogin", [](controls::Form&) { throw StrovelError(7, "Out of memory"); });
    // StartupLogin catches the error, reports it in this dialog and returns false, so the
    // exception does not reach the test.
    prompts.answerWindow("frmMsgDialog", Press(1, "Unexpected error ErrMain"));
    EXPECT_FALSE(StartupLogin(db));
    EXPECT_TRUE(gsUserID.isEmpty());
}

TEST_F(LoginTest, DefaultUserIsHonouredOnlyForAPrivateIniAndAKnownUser) {
    // With the exact text True, a LastUser found in [Users] and an INI private to its owner, the
    // start asks for no password.
    WriteProgramIni("True", "jane");
    EXPECT_TRUE(StartupLogin(db)); // no window scripted: none may open
    EXPECT_EQ(gsUserID, "JANE");
    EXPECT_EQ(gsUserName, "Jane Doe");
    EXPECT_EQ(gsUserIniFile, folders.programFile("JANE.INI"));
    EXPECT_TRUE(LogText().contains("I Main::Main:Default login as JANE"));

    // A refused default login falls back to the login window, so the false results below come from
    // this Cancel.
    const auto cancelWindow = [](controls::Form& form) { static_cast<frmLogin&>(form).btnCancel.SetValue(true); };

    // Another user could have written the INI: the login window guards the start instead.
    ResetUser();
    QFile(gsIniFile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteOther);
    windows.then("frmLogin", cancelWindow);
    EXPECT_FALSE(StartupLogin(db));
    EXPECT_TRUE(LogText().contains("W Main::Main:Default login ignored: the program INI is writable by other users"));

    // A last user that is not in [Users], or that is no valid ID.
    for (const QString& last : {QString("GHOST"), QString("../x")}) {
        ResetUser();
        // Rewriting the INI also makes it private again after the step above, so the user ID is
        // what gets refused and not the file's permissions.
        WriteProgramIni("True", last);
        windows.then("frmLogin", cancelWindow);
        EXPECT_FALSE(StartupLogin(db)) << last.toStdString();
        EXPECT_TRUE(gsUserID.isEmpty());
    }
    EXPECT_TRUE(LogText().contains("Default login ignored: user GHOST not found"));
    // The ID is normalised before it is checked, hence the upper-case X in the log.
    EXPECT_TRUE(LogText().contains("Default login ignored: \"../X\" is not a valid user ID"));

    // Letter case counts in the setting.
    ResetUser();
    WriteProgramIni("true", "JANE");
    windows.then("frmLogin", cancelWindow);
    EXPECT_FALSE(StartupLogin(db));
}

TEST_F(LoginTest, PasswordChangeChecksTheCurrentPasswordAndTheConfirmation) {
    gsUserID = "JANE";
    {
        frmSetPassword window(db);
        window.LoadForm();
        EXPECT_EQ(window.Caption(), "Change Password - JANE");
        window.txtCurrentPassword.SetText("secret ");
        window.txtNewPassword.SetText("new1");
        window.txtConfirmPassword.SetText("other");
        // The current password is right here, so the press gets as far as comparing "new1" with
        // "other"; the mismatch leaves the window open for another try.
        prompts.answerWindow("frmMsgDialog", Press(1, "New password not confirmed.  Please re-enter."));
        window.btnOK.SetValue(true);
        EXPECT_TRUE(window.Loaded());
        EXPECT_EQ(window.txtCurrentPassword.Text(), "SECRET"); // the boxes show the normalised text

        // Confirmation in another letter case is the same password.
        window.txtConfirmPassword.SetText("New1");
        prompts.answerWindow("frmMsgDialog", Press(1, "Password has been changed successfully."));
        window.btnOK.SetValue(true);
        EXPECT_FALSE(window.Loaded());
    }
    const std::optional<UserRecord> jane = FindUser(db, "JANE");
    ASSERT_TRUE(jane);
    EXPECT_TRUE(VerifyPassword(jane->password, "JANE", "new1"));
    EXPECT_FALSE(VerifyPassword(jane->password, "JANE", "secret"));

    // A wrong current password closes the window after its message; nothing changes.
    {
        frmSetPassword window(db);
        window.LoadForm();
        window.txtCurrentPassword.SetText("secret");
        // The old password no longer matches. The new-password boxes are blank too, yet the blank
        // question does not come up: the current password is checked first.
        prompts.answerWindow("frmMsgDialog", Press(1, "Password is invalid."));
        window.btnOK.SetValue(true);
        EXPECT_FALSE(window.Loaded());
        // Each HashPassword call uses a fresh salt, so equal text means the row was not given a
        // new hash, not even one of the same password.
        EXPECT_EQ(StoredHash("JANE"), jane->password);
    }

    // A blank password is asked about: No keeps the window open, Yes stores the hash of the ID alone.
    {
        frmSetPassword window(db);
        window.LoadForm();
        window.txtCurrentPassword.SetText("NEW1");
        prompts.answerWindow("frmMsgDialog", Press(2, "New password will be cleared."));
        window.btnOK.SetValue(true);
        EXPECT_TRUE(window.Loaded());
        prompts.answerWindow("frmMsgDialog", Press(1, "New password will be cleared."))
            .answerWindow("frmMsgDialog", Press(1, "Password has been changed successfully."));
        window.btnOK.SetValue(true);
        EXPECT_FALSE(window.Loaded());
    }
    EXPECT_TRUE(VerifyPassword(StoredHash("JANE"), "JANE", ""));

    // The next login with an empty password box succeeds.
    frmLogin login(db);
    login.LoadForm();
    login.txtUserID.SetText("JANE");
    login.btnOK.SetValue(true);
    EXPECT_EQ(login.request.result, LoginResult::Accepted);
}

} // namespace
} // namespace strovel
