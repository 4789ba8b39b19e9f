#pragma once

#include <QString>

namespace strovel::dao {
class Database;
}
namespace strovel::controls {
class Form;
}

namespace strovel {

// The login window's mode and result, held by the window from the caller's set-up until the
// caller has read it back.
enum class LoginMode { Startup, Override };
enum class LoginResult { None, Accepted, Cancelled };

struct LoginRequest {
    LoginMode mode = LoginMode::Startup;
    LoginResult result = LoginResult::None;
    QString overrideUser; // the ID that logged in, in override mode
};

// Makes a user the logged-in user of this run: gsUserID, gsUserName and gsUserIniFile (the user's
// own INI, or User.INI with a W line when the ID cannot name a file).
void SetLoggedInUser(const QString& userId, const QString& userName);

// The start-up's login without a window ([General] DefaultUser = "True" in the program INI): logs
// in [General] LastUser when that is safe (see DecideDefaultLogin) and writes the I line
// "Default login as <ID>"; otherwise writes the W line saying why and returns false, and the
// caller shows the login window.
bool DefaultLogin(dao::Database& userDb);

// The start-up's login step: the default login when honoured, else the login window shown modally
// over `owner`. False when the user cancelled or the window failed (the program then ends).
bool StartupLogin(dao::Database& userDb, controls::Form* owner = nullptr);

// The start-up's reading of the logged-in user's permission bits, once the databases are checked:
// glPermission from [Users] and gbAdministrator from its sign bit. Raises StrovelError (3021) when
// gsUserID has no row; the variables then stay as they were.
void LoadUserPermissions(dao::Database& userDb);

// The project-owner override login: the login window in override mode over `owner`. The ID of the
// user who logged in, or empty when the login was cancelled. The logged-in user is not changed.
QString RunOverrideLogin(dao::Database& userDb, controls::Form* owner = nullptr);

} // namespace strovel
