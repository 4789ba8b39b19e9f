/*
 * Checks how passwords are hashed and verified, which user IDs are valid and how the permission
 * boxes map to a number. The hash covers the ID followed by the trimmed, upper-case password, the
 * text that PasswordText returns, so the tests look at that text as well as at the hash. Neither a
 * database nor a window is needed.
 */
#include "users/password.h"
#include "users/user_id.h"
#include "users/users.h"

#include <gtest/gtest.h>

namespace strovel {
namespace {

TEST(PasswordTest, HashVerifiesAndWrongPasswordDoesNot) {
    const QString stored = HashPassword("JANE", "Secret");
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    // The text that is hashed is in upper case, so that is the form to look for.
    EXPECT_FALSE(stored.contains("SECRET"));
    EXPECT_TRUE(VerifyPassword(stored, "JANE", "Secret"));
    // Case and blanks around the password do not count.
    EXPECT_TRUE(VerifyPassword(stored, "JANE", "  secret "));
    EXPECT_FALSE(VerifyPassword(stored, "JANE", "Secret1"));
    EXPECT_FALSE(VerifyPassword(stored, "JANE", ""));
    // The ID is part of the hashed text: the same password under another ID does not match.
    EXPECT_FALSE(VerifyPassword(stored, "JOHN", "Secret"));
    // A fresh salt each time.
    EXPECT_NE(HashPassword("JANE", "Secret"), stored);
}

TEST(PasswordTest, BlankPasswordIsTheHashOfTheIdAlone) {
    const QString stored = HashPassword("ADMIN", "   ");
    EXPECT_TRUE(VerifyPassword(stored, "ADMIN", ""));
    EXPECT_EQ(PasswordText("ADMIN", "  "), "ADMIN");
    EXPECT_FALSE(VerifyPassword(stored, "ADMIN", "x"));
}

TEST(PasswordTest, PasswordIsCutToTheBoxSize) {
    // The ID comes first, then at most 16 characters of the password: a to p stay, q to t are
    // dropped.
    EXPECT_EQ(PasswordText("A", "abcdefghijklmnopqrst"), "AABCDEFGHIJKLMNOP");
}

TEST(PasswordTest, StoredValuesThatAreNoHashNeverMatch) {
    EXPECT_FALSE(VerifyPassword("", "ADMIN", ""));
    // This stored value equals the text a blank password is hashed from, so a plain text
    // comparison would match it.
    EXPECT_FALSE(VerifyPassword("ADMIN", "ADMIN", ""));
    EXPECT_FALSE(VerifyPassword(QString(QChar(0)) + "abc", "ADMIN", ""));
    EXPECT_FALSE(VerifyPassword(QString(300, 'x'), "ADMIN", ""));
}

TEST(UserIdTest, OnlyLettersDigitsAndUnderscoreName) {
    struct Case {
        const char* id;
        bool valid;
    };
    // An ID may have eight characters but not nine, and lower case passes because validity is
    // checked apart from normalising. É is a letter but not an accepted one.
    const Case cases[] = {{"ADMIN", true},      {"J_DOE1", true}, {"abc", true},  {"12345678", true}, {"", false},
                          {"123456789", false}, {"../X", false},  {"A/B", false}, {"..", false},      {"A.B", false},
                          {"A B", false},       {"A\\B", false},  {"É", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUserID(QString::fromUtf8(c.id)), c.valid) << c.id;
        // A refused ID yields an empty path instead of a file name built from it.
        EXPECT_EQ(UserIniFileFor(QString::fromUtf8(c.id)).isEmpty(), !c.valid) << c.id;
    }
    EXPECT_EQ(NormaliseUserID("  jane "), "JANE");
    EXPECT_TRUE(UserIniFileFor("JANE").endsWith("/JANE.INI"));
}

TEST(PermissionTest, ValuesOfTheEditorBoxes) {
    PermissionBoxes all{true, true, true, true, true, true};
    EXPECT_EQ(PermissionValue(all), -32737);
    PermissionBoxes admin{true, true, true, true, false, true};
    // Without the project owner box the value is 16 lower: -32737 - 16 = -32753.
    EXPECT_EQ(PermissionValue(admin), -32753);
    EXPECT_EQ(PermissionValue(PermissionBoxes{}), 0);
    EXPECT_EQ(PermissionValue(PermissionBoxes{true}), -32768);
    PermissionBoxes events;
    events.editEvents = true;
    events.projectOwner = true;
    // Edit events gives 8 and project owner 16.
    EXPECT_EQ(PermissionValue(events), 24);

    const PermissionBoxes back = PermissionBoxesOf(-32737);
    EXPECT_TRUE(back.administrator && back.systemConfigs && back.telecineSetups && back.projectConfigs &&
                back.projectOwner && back.editEvents);
    EXPECT_TRUE(HasPermission(-32768, giPERM_ADMINISTRATOR));
    EXPECT_FALSE(HasPermission(24, giPERM_ADMINISTRATOR));
    EXPECT_FALSE(HasPermission(24, giPERM_SYSTEM_CONFIGS));
    // Bits without meaning are carried but set no box.
    EXPECT_EQ(PermissionValue(PermissionBoxesOf(32 + 8)), 8);
}

} // namespace
} // namespace strovel
