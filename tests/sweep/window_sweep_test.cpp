// Every window that a menu item, toolbar button or key of the main window opens, in the states that enable it, the
// windows other windows open and every kind of prompt, on an X display without and with a window manager
// (tests/on_x11.sh): keys typed at once as it opens all reach it, and it is in front, active and has the X focus;
// keys typed at once after the key or click that closes it reach the focused control of the window below, which has
// the X focus, with the pointer over the main window and over the bare root window. Keys typed into one box and a
// click into another at once stay in the box they were typed into; Enter into a refusal and a key at once close it
// once and the key reaches a box. The windows are read from the main window's menus and toolbar; the table in
// sweep_openings.cpp names only those not walked.
#include "keyboard_layout.h"
#include "support/x11_windows.h"
#include "sweep_openings.h"
#include "typing_cases.h"

#include <gtest/gtest.h>

using namespace strovel;
using namespace strovel::test;

namespace {

// Each window is opened and closed four times: the keys typed at once 1 and 20 ms apart as it opens (after the first
// time, text with a letter of a dead key where the window opens on a box); the key after the closing one 1, 20 and
// 100 ms after it, with the pointer over the main window and over the bare root.
const std::vector<Round> kRounds = {{1, 1, Pointer::OverMain},
                                    {1, 1, Pointer::OverRoot, true},
                                    {20, 20, Pointer::OverMain, true},
                                    {1, 100, Pointer::OverRoot, true}};
// The French layout's dead circumflex: "Forêt" typed as F o r ^ e t, and digits (shifted there).
const KeyedText kFrenchText = {{"F", "o", "r", "dead_circumflex", "e", "t"}, QStringLiteral("Forêt")};
const KeyedText kDigits = {{"1", "2", "3", "4"}, QStringLiteral("1234")};
// A toolbar button opens a window a menu item opens too: once, the other way in.
const std::vector<Round> kToolbarRounds = {{1, 1, Pointer::OverRoot}};
// Once, to type into its boxes and raise its refusals.
const std::vector<Round> kTypingRounds = {{1, 1, Pointer::OverMain, true}};

class WindowSweepTest : public SweepOpenings {};

TEST_F(WindowSweepTest, DISABLED_EveryWindowTakesTheKeysTypedAsItOpensAndGivesThemBackAsItCloses) {
    REQUIRE_TYPING();
    const KeyboardLayout french(QStringLiteral("fr"));
    ASSERT_EQ(french.Failure(), QString());
    WindowSweep sweep(MainWindow());
    sweep.TypeAsItOpens(kFrenchText, kDigits);
    WalkEverything(sweep, kRounds, kToolbarRounds);
    EXPECT_TRUE(Report(sweep)) << "see the table above";
}

TEST_F(WindowSweepTest, DISABLED_KeysTypedIntoABoxThenAClickIntoAnotherStayInTheBoxTheyWereTypedInto) {
    REQUIRE_TYPING();
    refusals = RefusalsByOpening();
    cases["frmEventDetail"] = CommentsThenOK;
    cases["mnuProjectConfiguration"] = TypedWhileApplySends;
    WindowSweep sweep(MainWindow());
    WalkEverything(sweep, kTypingRounds, kTypingRounds);
    EXPECT_TRUE(Report(sweep)) << "see the table above";
}

} // namespace
