#include <gtest/gtest.h>

#include "database/convert_user_fixture.h"
#include "database/convert/user_steps.h"
#include "users/password.h"

using namespace strovel;
using namespace strovel::test;

namespace {

class UserConversion : public UserConvertTest {};

TEST_F(UserConversion, TheOldestFileTakesTheMastersLayoutAndEveryUserABlankPassword) {
    oldUser(kOldest);
    gdbUser.Close();
    const QByteArray before = bytes(gsUserDBPath);
    gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
    ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK", "Your user configuration file (" + gsUserDBPath + ") needs to be converted")
        .answerMsgDialog("OK", "precedes the original release version 1.1.0.  Unexpected")
        .answerMsgDialog("OK", "ADMIN, JDOE");
    EXPECT_TRUE(Update_TSANUSER());
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(bytes(backup()), before);
    ASSERT_TRUE(gdbUser.IsOpen());
    EXPECT_EQ(rows(gdbUser, "SELECT [Database Version], [Comments] FROM [General]"),
              QStringList({"0003.0002.0004|", "0003.0002.0004|" + kUser3_2_4History}));
    EXPECT_EQ(rows(gdbUser, "SELECT [User ID], [Permission] FROM [Users] ORDER BY [User ID]"),
              QStringList({"ADMIN|-32737", "JDOE|15"}));
    for (const char* user : {"ADMIN", "JDOE"})
        EXPECT_TRUE(VerifyPassword(rows(gdbUser, "SELECT [Password] FROM [Users] WHERE [User ID] = ?", {user}).value(0),
                                   user, ""))
            << user;
    dao::Database master = gwsMain.OpenDatabase(gsUserMasterDBPath, false, true);
    const QString names = "SELECT [Device], [Name] FROM [Configurations] ORDER BY [Name], [Device]";
    EXPECT_EQ(rows(gdbUser, names), rows(master, names));
    master.Close();
    gdbUser.Close();
    EXPECT_EQ(layout(gsUserDBPath), layout(gsUserMasterDBPath));
}

} // namespace
