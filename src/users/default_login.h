#pragma once

#include <QString>

namespace strovel {

// Whether users other than the current one could change the program INI: it is writable by its
// group or by everyone, or it belongs to another user (root excepted). A missing file counts as
// unsafe too, since whoever creates it decides what it says.
bool IniWritableByOthers(const QString& iniPath);

// The start-up's choice for [General] DefaultUser of the program INI. A login without a password
// is honoured only when the value is exactly "True", the program INI cannot be changed by another
// user and the last user is a valid, existing ID; otherwise the login window opens and, when a
// default login was asked for, `warning` says why it was not honoured (for a W log line).
struct DefaultLoginDecision {
    bool honoured = false;
    QString warning;
};

DefaultLoginDecision DecideDefaultLogin(const QString& defaultUserSetting, bool iniWritableByOthers,
                                        const QString& lastUserId, bool userExists);

} // namespace strovel
