/*
 * Decides who is logged in at the start and fills the global user variables that other code reads.
 * StartupLogin tries the INI's default login first and falls back to the modal window.
 * LoadUserPermissions relies on gsUserID being set, so it must follow a successful login. The
 * override login uses the same window but hands the ID back to its caller.
 */
#include "users/login.h"

#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/settings.h"
#include "platform/dao/errors.h"
#include "platform/pump.h"
#include "users/default_login.h"
#include "users/frmlogin.h"
#include "users/user_id.h"
#include "users/user_store.h"

namespace strovel {

namespace {
const QString kMain = QStringLiteral("Main");
}

void SetLoggedInUser(const QString& userId, const QString& userName) {
    gsUserID = userId;
    gsUserName = userName;
    gsUserIniFile = UserIniFileFor(userId);
    if (gsUserIniFile.isEmpty()) {
        // An ID that cannot name a file (from an older user database) keeps the shared user INI.
        gsUserIniFile = DefaultUserIniFile();
        LogWarning(QStringLiteral("modUsers"), QStringLiteral("SetLoggedInUser"),
                   QStringLiteral("User ID \"%1\" cannot name a settings file; using User.INI").arg(userId));
    }
}

bool DefaultLogin(dao::Database& userDb) {
    const QString setting =
        ReadIni(QStringLiteral("General"), QStringLiteral("DefaultUser"), QStringLiteral("False"), gsIniFile);
    // The match is exact: "true" or "1" in the INI leads to the login window just as a missing
    // entry does.
    if (setting != QLatin1String("True")) return false;
    const QString id = NormaliseUserID(
        ReadIni(QStringLiteral("General"), QStringLiteral("LastUser"), QStringLiteral("USER"), gsIniFile));
    std::optional<UserRecord> user;
    try {
        // An ID that fails the check is not looked up; the user stays empty and the decision below
        // receives that as "not found".
        if (IsValidUserID(id)) user = FindUser(userDb, id);
    } catch (const std::exception& e) {
        // Without the user's row there is no default login; the login window still guards the start.
        LogWarning(kMain, kMain, QStringLiteral("Default login ignored: ") + QString::fromUtf8(e.what()));
        return false;
    }
    const DefaultLoginDecision decision =
        DecideDefaultLogin(setting, IniWritableByOthers(gsIniFile), id, user.has_value());
    if (!decision.honoured) {
        LogWarning(kMain, kMain, decision.warning);
        return false;
    }
    // Reading user->name depends on DecideDefaultLogin refusing an ID whose row was not found.
    SetLoggedInUser(id, user->name);
    LogInfo(kMain, kMain, QStringLiteral("Default login as ") + gsUserID);
    return true;
}

bool StartupLogin(dao::Database& userDb, controls::Form* owner) {
    if (DefaultLogin(userDb)) return true;
    try {
        frmLogin login(userDb);
        login.LoadForm();
        // The mode is set after loading but before Show, which blocks until the modal window is
        // finished.
        login.request.mode = LoginMode::Startup;
        login.Show(controls::vbModal, owner);
        PumpEvents();
        // Testing for Accepted rather than Cancelled means a window closed with the result still
        // None also counts as a cancel.
        if (login.request.result != LoginResult::Accepted) {
            login.UnloadForm();
            LogWarning(kMain, kMain, QStringLiteral("Cancel User login, terminating program"));
            return false;
        }
    } catch (const std::exception& e) {
        // No start without a login: a window that could not be shown ends the program as a cancel does.
        ReportError(QStringLiteral("Unexpected error ErrMain"), QString(), kMain, kMain, e);
        return false;
    }
    LogInfo(kMain, kMain, QStringLiteral("User login as ") + gsUserID);
    return true;
}

void LoadUserPermissions(dao::Database& userDb) {
    const std::optional<UserRecord> user = FindUser(userDb, gsUserID);
    // Raising before either assignment keeps the two permission variables consistent with each
    // other.
    if (!user) dao::Raise(dao::errNoCurrentRecord);
    glPermission = user->permission;
    gbAdministrator = HasPermission(glPermission, giPERM_ADMINISTRATOR);
}

QString RunOverrideLogin(dao::Database& userDb, controls::Form* owner) {
    frmLogin login(userDb);
    login.LoadForm();
    login.request.mode = LoginMode::Override;
    login.txtUserID.SetText(QString());
    login.SetCaption(QStringLiteral("Project Owner Override Login"));
    login.Show(controls::vbModal, owner);
    PumpEvents();
    // The result is copied before the form is unloaded; the ID itself is read from the request,
    // which lives in the local form object.
    const bool accepted = login.request.result == LoginResult::Accepted;
    login.UnloadForm();
    return accepted ? login.request.overrideUser : QString();
}

} // namespace strovel
