/*
 * Runs a table of password edits through CheckPasswordEdit, which weighs the ID and password
 * against what the editor opened with, and the confirmation against the new password.
 */
#include "users/editor_rules.h"

#include <gtest/gtest.h>

namespace strovel {
namespace {

TEST(EditorRulesTest, PasswordEditDecisions) {
    struct Case {
        const char *id, *openingId, *newPw, *openingPw, *confirm;
        PasswordEdit expected;
    };
    // A password still equal to its opening text counts as not retyped: Keep under the same ID,
    // but IdChangedNoNewPassword once the ID differs, even only in letter case (jane for JANE).
    // The confirmation ignores case, so NEW confirms new.
    const Case cases[] = {
        {"JANE", "JANE", "7k5m9p6q", "7k5m9p6q", "", PasswordEdit::Keep},
        {"JANE", "JANE", "new", "7k5m9p6q", "NEW", PasswordEdit::Change},
        {"JANE", "JANE", "new", "7k5m9p6q", "old", PasswordEdit::ConfirmationFailed},
        {"JANE", "JANE", "", "7k5m9p6q", "", PasswordEdit::ChangeToBlank},
        {"JOAN", "JANE", "7k5m9p6q", "7k5m9p6q", "", PasswordEdit::IdChangedNoNewPassword},
        {"jane", "JANE", "7k5m9p6q", "7k5m9p6q", "", PasswordEdit::IdChangedNoNewPassword},
        {"JOAN", "JANE", "pw", "7k5m9p6q", "pw", PasswordEdit::Change},
        // Adding: empty opening ID, the box starts empty while the placeholder is remembered.
        {"NEW", "", "", "7k5m9p6q", "", PasswordEdit::ChangeToBlank},
        {"NEW", "", "abc", "7k5m9p6q", "ABC", PasswordEdit::Change},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPasswordEdit(c.id, c.openingId, c.newPw, c.openingPw, c.confirm), c.expected)
            << c.id << " " << c.newPw << " " << c.confirm;
}

} // namespace
} // namespace strovel
