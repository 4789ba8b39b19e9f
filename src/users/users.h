#pragma once

#include <QString>
#include <cstdint>

namespace strovel {

// Permission bits of a user record ([Users].[Permission], a signed 16-bit value).
inline constexpr int16_t giPERM_SYSTEM_CONFIGS = 1;
inline constexpr int16_t giPERM_TELECINE_SETUPS = 2;
inline constexpr int16_t giPERM_PROJECT_CONFIGS = 4;
inline constexpr int16_t giPERM_EDIT_EVENTS = 8;
inline constexpr int16_t giPERM_PROJECT_OWNER = 16;
inline constexpr int16_t giPERM_ADMINISTRATOR = INT16_MIN; // the sign bit, &H8000

// The user ID of the system administrator: never deleted, always shown as an administrator.
inline const QString gsADMIN_USER_ID = QStringLiteral("ADMIN");

// One row of [Users].
struct UserRecord {
    QString userId;   // [User ID]: trimmed, upper case, 1 to 8 characters
    QString name;     // [Name]: at most 40 characters
    QString password; // [Password]: the stored password hash
    int16_t permission = 0;
};

// The logged-in user. Empty (no permission, not administrator) until the login.
inline QString gsUserID;
inline QString gsUserName;
inline int16_t glPermission = 0;
// Whether the permission read at start-up had the sign bit; kept until the program ends.
inline bool gbAdministrator = false;

// True while a list window's detail dialog is open to add a record, False to edit one.
inline bool gbAddNew = false;
// True when a list window's detail dialog closed through its save, False on Cancel or a failed OK;
// read by the add or edit command after the dialog has hidden itself.
inline bool gbDetailOK = false;

// Whether a permission value holds the given bit (the sign bit included).
inline bool HasPermission(int16_t permission, int16_t bit) {
    return (static_cast<uint16_t>(permission) & static_cast<uint16_t>(bit)) != 0;
}

// The boxes of the user editor, in the order the permission value is built from them.
struct PermissionBoxes {
    bool administrator = false;
    bool systemConfigs = false;
    bool telecineSetups = false;
    bool projectConfigs = false;
    bool projectOwner = false;
    bool editEvents = false;
};

// The permission value the editor stores: 0, less 32768 for an administrator, plus each ticked bit.
int16_t PermissionValue(const PermissionBoxes& boxes);
PermissionBoxes PermissionBoxesOf(int16_t permission);

} // namespace strovel
