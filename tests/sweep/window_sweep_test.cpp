// Every window that a menu item, toolbar button or key of the main window opens, in the states that enable it, the
// windows other windows open and every kind of prompt, on an X display without and with a window manager
// (tests/on_x11.sh), under a keyboard layout with dead keys: keys typed at once as it opens all reach it (text, with
// a letter of a dead key, where it opens on a box, which then holds it), it is in front, active, has the X focus and
// stands where its form put it; keys typed at once after the key or click that closes it reach the control the
// operator left in the window below, which has the X focus, with the pointer over the main window and over the bare
// root window. Keys typed into one box and a click into another at once stay in the box they were typed into, which
// holds what they make there; each window's default button is driven into what it refuses, and a refusal closed by
// Return with a correction typed at once comes once and the correction lands in the box it refused. The windows are
// read from the main window's menus and toolbar; the table in sweep_openings.cpp names only those not walked. Each
// state is a test of its own, so that the parts run side by side.
#include "foundation/settings.h"
#include "support/x11_keyboard.h"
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
// A toolbar button opens a window a menu item opens too: once, the other way in.
const std::vector<Round> kToolbarRounds = {{1, 1, Pointer::OverRoot}};
// Once, to type into its boxes.
const std::vector<Round> kTypingRounds = {{1, 1, Pointer::OverMain, false, true}};
// As often as its refusal search takes, to drive its default button into what it refuses.
const std::vector<Round> kRefusalRounds = {{1, 1, Pointer::OverMain, false, false, true}};
// The French layout's dead circumflex: "Forêt" typed as F o r ^ e t, and digits (shifted there).
const KeyedText kFrenchText = {{"F", "o", "r", "dead_circumflex", "e", "t"}, QStringLiteral("Forêt")};
const KeyedText kDigits = {{"1", "2", "3", "4"}, QStringLiteral("1234")};
// The Swedish layout's dead acute and diaeresis and its own ö, as an operator typed them into the Production window.
const KeyedText kSwedishText = {{"E", "n", "t", "e", "r", "space", "odiaeresis", "1", "space", "dead_acute", "e", "space",
                                 "dead_diaeresis", "u"},
                                QStringLiteral("Enter ö1 é ü")};

class WindowSweepTest : public SweepOpenings {
protected:
    // Every window of the state opened and closed in the rounds.
    void EveryWindow(World world) {
        REQUIRE_TYPING();
        const KeyboardLayout french(QStringLiteral("fr"), kFrenchText.keys + kDigits.keys);
        ASSERT_TRUE(french.Ready());
        WindowSweep sweep(MainWindow());
        sweep.TypeAsItOpens(kFrenchText, kDigits);
        WalkWorld(sweep, world, kRounds, kToolbarRounds);
        EXPECT_TRUE(Report(sweep)) << "see the table above";
    }
    // Every window of the state typed into, under the Swedish layout: text with letters of dead keys followed to the
    // database and the unit.
    void IntoABox(World world) {
        REQUIRE_TYPING();
        const KeyboardLayout swedish(QStringLiteral("se"), kSwedishText.keys);
        ASSERT_TRUE(swedish.Ready());
        cases["frmEventDetail"] = [](WindowSweep& sweep, QWidget* window, const QString& label) {
            CommentsThenOK(sweep, window, label, kSwedishText);
        };
        cases["mnuProjectConfiguration"] = [this](WindowSweep& sweep, QWidget* window, const QString& label) {
            TypedWhileApplySends(sweep, window, label, unit);
        };
        cases["mnuProjectProduction"] = [this](WindowSweep& sweep, QWidget* window, const QString& label) {
            DescriptionToTheUnit(sweep, window, label, unit, kSwedishText);
        };
        WindowSweep sweep(MainWindow());
        WalkWorld(sweep, world, kTypingRounds, kTypingRounds);
        EXPECT_TRUE(Report(sweep)) << "see the table above";
    }
    // Every window of the state driven into its refusals; Report Interface with a report definition and its Printer
    // page chosen, so that its default button prints.
    void Refusals(World world) {
        REQUIRE_TYPING();
        seeds = SeedsByOpening();
        WriteIni("Reports", "Definition", QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/reports/events_by_vt_roll.rpt",
                 gsUserIniFile);
        WriteIni("Reports", "Destination", "1", gsUserIniFile);
        WindowSweep sweep(MainWindow());
        WalkWorld(sweep, world, kRefusalRounds, kRefusalRounds);
        EXPECT_TRUE(Report(sweep)) << "see the table above";
    }
};

TEST_F(WindowSweepTest, DISABLED_WithoutAProjectEveryWindowTakesTheKeysTypedAsItOpensAndGivesThemBackAsItCloses) {
    EveryWindow(World::NoProject);
}
TEST_F(WindowSweepTest, DISABLED_WithAProjectEveryWindowTakesTheKeysTypedAsItOpensAndGivesThemBackAsItCloses) {
    EveryWindow(World::Project);
}
TEST_F(WindowSweepTest, DISABLED_WithADailyRollEveryWindowTakesTheKeysTypedAsItOpensAndGivesThemBackAsItCloses) {
    EveryWindow(World::DailyRoll);
}
TEST_F(WindowSweepTest, DISABLED_OnAPathEveryWindowTakesTheKeysTypedAsItOpensAndGivesThemBackAsItCloses) {
    EveryWindow(World::Paths);
}

TEST_F(WindowSweepTest, DISABLED_WithoutAProjectKeysTypedIntoABoxThenAClickIntoAnotherStayInTheBoxTheyWereTypedInto) {
    IntoABox(World::NoProject);
}
TEST_F(WindowSweepTest, DISABLED_WithAProjectKeysTypedIntoABoxThenAClickIntoAnotherStayInTheBoxTheyWereTypedInto) {
    IntoABox(World::Project);
}
TEST_F(WindowSweepTest, DISABLED_WithADailyRollKeysTypedIntoABoxThenAClickIntoAnotherStayInTheBoxTheyWereTypedInto) {
    IntoABox(World::DailyRoll);
}
TEST_F(WindowSweepTest, DISABLED_OnAPathKeysTypedIntoABoxThenAClickIntoAnotherStayInTheBoxTheyWereTypedInto) {
    IntoABox(World::Paths);
}

TEST_F(WindowSweepTest, DISABLED_WithoutAProjectEachDefaultButtonRefusesOnceAndGivesTheFocusBackToTheRefusedBox) {
    Refusals(World::NoProject);
}
TEST_F(WindowSweepTest, DISABLED_WithAProjectEachDefaultButtonRefusesOnceAndGivesTheFocusBackToTheRefusedBox) {
    Refusals(World::Project);
}
TEST_F(WindowSweepTest, DISABLED_WithADailyRollEachDefaultButtonRefusesOnceAndGivesTheFocusBackToTheRefusedBox) {
    Refusals(World::DailyRoll);
}
TEST_F(WindowSweepTest, DISABLED_OnAPathEachDefaultButtonRefusesOnceAndGivesTheFocusBackToTheRefusedBox) {
    Refusals(World::Paths);
}

} // namespace
