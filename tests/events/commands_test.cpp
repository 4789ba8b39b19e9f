/*
 * Drives the add, delete and renumber commands of the event log through key presses, the toolbar,
 * a button and direct calls, with the answers to their prompts queued beforehand, and reads the
 * event numbers back from the project. Renumbering follows the order in which the list shows the
 * events. A refused or cancelled command has to leave the numbers alone, while a renumbering that
 * runs past the largest number keeps the part already done.
 */
#include "events_fixture.h"

namespace strovel {
namespace {

class EventCommandsTest : public test::EventsTest {
protected:
    // A roll with events numbered 10, 20 and 30, chosen in the open log.
    frmEvents& LogWithThreeEvents() {
        AddRoll("    VT01");
        for (int n : {10, 20, 30})
            AddEventRow({{"Event Number", n}, {"VT Roll", "    VT01"}});
        SetLastRoll(1);
        WriteIni("Desktop", "EventSortOrderColumn", "28", gsUserIniFile);
        return OpenLog();
    }
};

TEST_F(EventCommandsTest, AddIsRefusedWithoutARollOrWithSeveralRowsSelected) {
    frmEvents& log = OpenLog();
    prompts.answerMsgDialog("OK", "You must Create a VT Roll before you can add events");
    int16_t plus = '+';
    log.tdgEvents.UserKeyPress(plus);
    // The handler gets the key by reference and sets it to 0, which marks it as used up.
    EXPECT_EQ(plus, 0);
    UnloadEventLogWindow();

    frmEvents& rolls = LogWithThreeEvents();
    rolls.tdgEvents.UserSetSelection({0, 1});
    prompts.answerMsgDialog("OK", "You can not add events when more than one event record is selected");
    EXPECT_TRUE(rolls.Toolbar1.UserClickButton(1));
    EXPECT_EQ(prompts.unanswered(), 0u);
}

TEST_F(EventCommandsTest, DeleteOneTheLastAndThreeSelected) {
    frmEvents& log = LogWithThreeEvents();
    prompts.answerMsgDialog("Cancel", "Are you sure you want to delete event #: 10 ?");
    log.DeleteEvents();
    EXPECT_EQ(Column("Event Number"), "10|20|30");
    log.dbEvents.MoveLast();
    prompts.answerMsgDialog("OK", "Are you sure you want to delete event #: 30 ?");
    int16_t minus = '-';
    log.tdgEvents.UserKeyPress(minus);
    EXPECT_EQ(Column("Event Number"), "10|20");
    EXPECT_EQ(log.Events()["Event Number"].toInt(), 20); // the new last row is current

    AddEventRow({{"Event Number", 40}, {"VT Roll", "    VT01"}});
    log.RefreshEventList();
    log.tdgEvents.UserSetSelection({0, 1, 2});
    prompts.answerMsgDialog(
        "OK", "There are 3 events marked for deletion.\r\n\r\nAre you sure you want to delete these events ?");
    log.DeleteEvents();
    EXPECT_EQ(Column("Event Number"), "");
    // The selection has to go with the rows, or its bookmarks would point at events that no longer
    // exist.
    EXPECT_TRUE(log.tdgEvents.SelBookmarks().empty());
    prompts.answerMsgDialog("OK", "There are no events to delete");
    log.DeleteEvents();
}

TEST_F(EventCommandsTest, RenumberingAnswers) {
    frmEvents& log = LogWithThreeEvents();
    // The cases build on each other, so a refused or empty answer shows the numbers of the case
    // before. 2.5 starts at 2 and 3.5 at 4, halves going to the even number; of "12abc" the
    // leading digits count.
    const struct {
        const char* answer;
        const char* numbers;
        const char* refusal;
    } cases[] = {{"0", "0|1|2", nullptr},
                 {" 00", "0|1|2", "Starting value for renumbering is invalid.  Renumbering cancelled."},
                 {"2.5", "2|3|4", nullptr},
                 {"3.5", "4|5|6", nullptr},
                 {"12abc", "12|13|14", nullptr},
                 {"", "12|13|14", nullptr}};
    for (const auto& c : cases) {
        prompts.answerInput(c.answer);
        if (c.refusal) prompts.answerMsgDialog("OK", c.refusal);
        EXPECT_TRUE(log.btnNumber.UserClick());
        EXPECT_EQ(Column("Event Number"), c.numbers) << c.answer;
        EXPECT_EQ(prompts.unanswered(), 0u) << c.answer;
    }
    // Descending by number: the top of the list gets the first number.
    log.iEventOrderColumn = 0;
    log.bEventOrderAscending = false;
    log.RefreshEventList();
    prompts.answerInput("1");
    log.RenumberEvents();
    // Read in stored order: the row that held 14 was at the top of the list and gets 1.
    EXPECT_EQ(Column("Event Number"), "3|2|1");
    EXPECT_EQ(prompts.asked().back().title, "Renumber events?");
}

// Event numbers are 32-bit: a walk that would pass 2,147,483,647 stops with its report and keeps the
// rows numbered before; reaching the largest number exactly is no failure.
TEST_F(EventCommandsTest, RenumberingStopsAtTheLargestNumber) {
    // From 2147483646 the second row reaches the limit and the third keeps its 30. A start that is
    // itself out of range changes no row.
    const struct {
        const char* answer;
        const char* numbers;
        bool reported;
    } cases[] = {{"2147483645", "2147483645|2147483646|2147483647", false},
                 {"2147483646", "2147483646|2147483647|30", true},
                 {"2147483648", "10|20|30", true},
                 {"-2147483649", "10|20|30", true}};
    for (const auto& c : cases) {
        frmEvents& log = LogWithThreeEvents();
        prompts.answerInput(c.answer);
        if (c.reported) prompts.answerMsgDialog("OK", "Error renumbering events.  Renumbering cancelled.");
        log.RenumberEvents();
        EXPECT_EQ(Column("Event Number"), c.numbers) << c.answer;
        EXPECT_EQ(Listed(log, "Event Number"), c.numbers) << c.answer;
        EXPECT_EQ(prompts.unanswered(), 0u) << c.answer;
        UnloadEventLogWindow();
        gdbProject.Execute("DELETE FROM [Events]");
        // The roll goes too, as the next case adds it again.
        gdbProject.Execute("DELETE FROM [VT Rolls]");
    }
}

} // namespace
} // namespace strovel
