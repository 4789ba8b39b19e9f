/*
 * Asks for a user ID and password, checks both against the user database and leaves the outcome in
 * request. In Startup mode an accepted login sets the logged-in user and the remembered last user;
 * in the other case it only hands the ID back in overrideUser. A failed check keeps the window
 * open for another try.
 */
#include "users/frmlogin.h"

#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/formposition.h"
#include "foundation/frmsplash.h"
#include "foundation/logging.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "platform/prompts.h"
#include "users/password.h"
#include "users/user_id.h"
#include "users/user_store.h"
#include "users/window_helpers.h"

#include <QScopeGuard>

namespace strovel {

namespace {
const QString kModule = QStringLiteral("frmLogin");
}

frmLogin::frmLogin(dao::Database userDb) : Form(kModule, controls::FormKind::Dialog), userDb_(std::move(userDb)) {
    SetCaption(QStringLiteral("Login"));
    SetWidth(3900);
    SetHeight(1900);
    lblUserID.SetCaption(QStringLiteral("User ID:"));
    txtUserID.SetMaxLength(giUSER_ID_MAX_LENGTH);
    lblPassword.SetCaption(QStringLiteral("Password:"));
    txtPassword.SetMaxLength(giPASSWORD_MAX_LENGTH);
    txtPassword.SetPasswordChar(QStringLiteral("*"));
    btnOK.SetCaption(QStringLiteral("OK"));
    // Enter now acts as OK and, through SetCancel below, Escape as Cancel.
    btnOK.SetDefault(true);
    btnCancel.SetCaption(QStringLiteral("Cancel"));
    btnCancel.SetCancel(true);

    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    txtUserID.GotFocus = [this] { SelectAllText(txtUserID); };
    txtPassword.GotFocus = [this] { SelectAllText(txtPassword); };
    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
}

void frmLogin::Form_Load() {
    ShowHourglass();
    const auto normalPointer = qScopeGuard(RestoreNormalPointer);
    LogInfo(kModule, QStringLiteral("Form_load"), QStringLiteral("Loading Login Form"));
    // The splash under the login window stays up until the user has logged in.
    for (controls::Form* form : controls::LoadedForms())
        if (auto* splash = dynamic_cast<frmSplash*>(form)) splash->btnOK.SetVisible(false);
    // Offers the user of the last accepted start-up login, with "USER" passed as the default.
    txtUserID.SetText(
        ReadIni(QStringLiteral("General"), QStringLiteral("LastUser"), QStringLiteral("USER"), gsIniFile));
    // Below and to the right of the screen's centre, clear of the splash window.
    const QRect screen = ScreenTwips();
    // On a screen of 15360 by 11520 twips starting at 0, this gives 7680 + 400 = 8080 and 5760 +
    // 800 = 6560.
    Move(screen.left() + screen.width() / 2 + 400, screen.top() + screen.height() / 2 + 800);
}

void frmLogin::Form_Activate() {
    // With an ID already filled in, only the password is left to type.
    if (!txtUserID.Text().isEmpty()) TrySetFocus(txtPassword);
}

void frmLogin::btnOK_Click() {
    try {
        // Lookup, password check and storing all use this normalised form, not the text as typed.
        const QString id = NormaliseUserID(txtUserID.Text());
        const std::optional<UserRecord> user = FindUser(userDb_, id);
        if (!user) {
            MsgDialog(QStringLiteral("Invalid user name."), vbExclamation, QStringLiteral("Login"));
            TrySetFocus(txtUserID);
            return;
        }
        if (!VerifyPassword(user->password, id, txtPassword.Text())) {
            MsgDialog(QStringLiteral("Invalid Password."), vbExclamation, QStringLiteral("Login"));
            TrySetFocus(txtPassword);
            return;
        }
        if (request.mode == LoginMode::Startup) {
            SetLoggedInUser(id, user->name);
            // Written only after both checks have passed, so a failed attempt does not change the
            // ID offered next time.
            WriteIni(QStringLiteral("General"), QStringLiteral("LastUser"), id, gsIniFile);
            LogDebug(kModule, QStringLiteral("Form_load"), QStringLiteral("User login as ") + gsUserName);
        } else {
            // The logged-in user and the LastUser entry stay as they are in this branch.
            request.overrideUser = id;
            LogDebug(kModule, QStringLiteral("Form_load"), QStringLiteral("temporary login as ") + user->name);
        }
        // Set before Hide, because hiding a modal window returns control to the caller, which then
        // reads the result.
        request.result = LoginResult::Accepted;
        Hide();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error ErrBtnOK"), QString(), kModule, QStringLiteral("btnOK_Click"), e);
    }
}

void frmLogin::btnCancel_Click() {
    request.result = LoginResult::Cancelled;
    Hide();
}

} // namespace strovel
