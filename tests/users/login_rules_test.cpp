/*
 * Checks when a default login from the settings is honoured, when the ini file counts as writable
 * by others, and how the permission word reaches open windows. The login decision gets writability
 * as a plain flag, so its table needs no file; the ini test changes the permissions of a real one.
 * ApplyEventPermissions works through globals: glPermission and the callbacks must be set before
 * each call.
 */
#include "users/default_login.h"
#include "users/event_permissions.h"
#include "users/users.h"

#include "support/temp_folders.h"

#include <QFile>
#include <gtest/gtest.h>

namespace strovel {
namespace {

TEST(DefaultLoginTest, HonouredOnlyWhenAskedSafeAndKnown) {
    struct Case {
        const char* setting;
        bool writable;
        const char* user;
        bool exists;
        bool honoured;
        bool warns;
    };
    // A warning comes only where the setting is exactly "True" and something else stops the login:
    // a writable ini, an unknown user, an empty name, or "../ETC", refused although exists is
    // true. Any other setting turns it off silently.
    const Case cases[] = {
        {"True", false, "JANE", true, true, false},  {"False", false, "JANE", true, false, false},
        {"true", false, "JANE", true, false, false}, // letter case counts
        {"", false, "JANE", true, false, false},     {"True", true, "JANE", true, false, true},
        {"True", false, "JANE", false, false, true}, {"True", false, "../ETC", true, false, true},
        {"True", false, "", true, false, true},
    };
    for (const auto& c : cases) {
        const auto d = DecideDefaultLogin(c.setting, c.writable, c.user, c.exists);
        EXPECT_EQ(d.honoured, c.honoured) << c.setting << c.writable << c.user << c.exists;
        EXPECT_EQ(!d.warning.isEmpty(), c.warns) << c.setting << c.writable << c.user << c.exists;
    }
}

using ProgramIniTest = test::FolderTest;

TEST_F(ProgramIniTest, WritableByOthersFollowsItsPermissions) {
    const QString path = folders.programFile("Strovel.ini");
    EXPECT_TRUE(IniWritableByOthers(path)); // missing
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The owner's own write access never counts; group or other write access is enough alone.
    const auto own = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    ASSERT_TRUE(file.setPermissions(own | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_FALSE(IniWritableByOthers(path));
    ASSERT_TRUE(file.setPermissions(own | QFileDevice::WriteGroup));
    EXPECT_TRUE(IniWritableByOthers(path));
    ASSERT_TRUE(file.setPermissions(own | QFileDevice::WriteOther));
    EXPECT_TRUE(IniWritableByOthers(path));
}

TEST(EventPermissionsTest, OpenWindowsFollowBitEight) {
    QString eventsEdit, rollsEdit, rollsCaption;
    // Both start true, so finding them false after the first call proves the callbacks ran.
    bool editing = true, deleteVisible = true;
    gEventLogPermissionControls = {[&](const QString& s) { eventsEdit = s; }, [&](bool b) { editing = b; }};
    gVTRollPermissionControls = {[&](const QString& s) { rollsEdit = s; }, [&](bool b) { deleteVisible = b; },
                                 [&](const QString& s) { rollsCaption = s; }};

    glPermission = giPERM_PROJECT_OWNER;
    ApplyEventPermissions();
    EXPECT_EQ(eventsEdit, "View");
    EXPECT_FALSE(editing);
    EXPECT_EQ(rollsEdit, "View");
    EXPECT_FALSE(deleteVisible);
    EXPECT_EQ(rollsCaption, "VT Rolls (Read Only)");

    glPermission = static_cast<int16_t>(giPERM_ADMINISTRATOR | giPERM_EDIT_EVENTS);
    ApplyEventPermissions();
    EXPECT_EQ(eventsEdit, "Edit");
    EXPECT_TRUE(editing);
    EXPECT_EQ(rollsCaption, "VT Rolls");
    EXPECT_TRUE(deleteVisible);

    // Closed windows are left alone.
    gEventLogPermissionControls = {};
    // The callbacks refer to locals of this test, so both globals must be emptied before it
    // returns.
    gVTRollPermissionControls = {};
    glPermission = 0;
    ApplyEventPermissions();
    EXPECT_EQ(eventsEdit, "Edit");
}

} // namespace
} // namespace strovel
