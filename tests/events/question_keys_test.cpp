// The questions of the event windows answered with the keyboard only, on the drawn windows: the operator moves the
// focus to the safe answer (Tab, Shift+Tab or an arrow key) and presses Enter; that answer is the one given, and the
// stored data reads back unchanged. The VT roll editor left by Tab to Cancel and Enter stores nothing.
#include "events/frmcleanlist.h"
#include "events/frmvtrolldetail.h"

#include "events_fixture.h"
#include "support/window_driver.h"

#include <QRegularExpression>
#include <utility>
#include <vector>

namespace strovel {
namespace {

using Moves = test::KeyPresses;

class QuestionKeysTest : public test::EventsTest {
protected:
    QuestionKeysTest() {
        AddRoll("    VT01");
        SetLastRoll(1);
        AddPlaceholders();
        WriteIni("Desktop", "EventSortOrderColumn", "28", gsUserIniFile);
    }

    void AnswerByKeys(const Moves& moves, QString& answered) { test::AnswerMessageByKeys(prompts, moves, answered); }

    // The event editor on the screen: the box `field` gets `roll` typed over it, OK asks its question, which is
    // answered by keys; the editor, left open by the answer, is then cancelled by Esc.
    void EditRoll(frmEvents& log, const QString& field, const QString& roll, const Moves& moves, QString& answered) {
        prompts.answerWindow("frmEventDetail", [&](ModalWindow& window) {
            return test::DriveModal(window, [&](test::WindowDriver& d) {
                d.click(field).key(Qt::Key_End);
                for (int i = 0; i < 8; ++i)
                    d.key(Qt::Key_Backspace);
                d.type(roll);
                AnswerByKeys(moves, answered);
                d.click("btnOK");
                EXPECT_EQ(d.window()->isVisible(), true) << "the answer keeps the editor open";
                d.esc();
            });
        });
        log.EditEvent();
    }
};

const Moves kTab = {{Qt::Key_Tab, Qt::NoModifier}};
const Moves kBackTab = {{Qt::Key_Backtab, Qt::ShiftModifier}};
const Moves kRight = {{Qt::Key_Right, Qt::NoModifier}};

// Each question with the action as its default button, its safe answer reached by each of the keys that move the
// focus: the answer given is the one focused, and nothing of the stored data changes.
TEST_F(QuestionKeysTest, EnterGivesTheSafeAnswerTheFocusWasMovedTo) {
    AddEventRow({{"Event Number", 1},
                 {"VT Roll", "    VT01"},
                 {"Camera Roll", "A001"},
                 {"Sound Roll", "S1"},
                 {"Comments", "one"},
                 {"Video TC In", "01:00:00:00"},
                 {"Video TC Out", "01:00:05:00"},
                 {"Video TC Drop", false},
                 {"audio tc In", "01:01:06:20"},
                 {"Audio TC Drop", false},
                 {"KeyKode In Prefix", "KJ231234"},
                 {"KeyKode In", "0010+00"},
                 {"Ink Prefix In", "AB12"},
                 {"Ink In", "0100+00"},
                 {"Film Rate", "24 frames per second (60i)"},
                 {"Film Gauge", "35 mm 4 perf"}});
    AddEventRow({{"Event Number", 2},
                 {"VT Roll", "    VT01"},
                 {"Video TC In", "01:00:10:00"},
                 {"Video TC Out", "01:00:20:00"},
                 {"Video TC Drop", false},
                 {"Film Rate", "24 frames per second (60i)"},
                 {"Film Gauge", "35 mm 4 perf"}});
    const QStringList fields = {"Comments",   "Camera Roll",       "Sound Roll", "KeyKode In", "KeyKode In Prefix",
                                "Ink In",     "Ink Prefix In",     "audio tc In", "Video TC Out"};
    const auto stored = [&] {
        QStringList values;
        for (const QString& field : fields)
            values << field + "=" + Column(field);
        return values.join("; ");
    };
    const QString before = stored();
    frmEvents& log = OpenLog();
    test::OnScreen screen;

    WriteIni("Clean List", "CleanGaps", "True", gsUserIniFile);
    WriteIni("Clean List", "CleanOverlaps", "True", gsUserIniFile);
    WriteIni("Clean List", "NotifyUser", "True", gsUserIniFile);
    struct Question {
        const char* what;
        // Asks the question, answered by `moves` and Enter.
        std::function<void(const Moves& moves, QString& answered)> ask;
        // The moves to the safe answer; the question's first line and the safe answer's caption.
        std::vector<Moves> ways;
        const char* safe;
    };
    const Question questions[] = {
        {"Tools > Remove Comments",
         [&](const Moves& moves, QString& answered) {
             AnswerByKeys(moves, answered);
             RemoveEventComments();
         },
         {kTab, kBackTab, kRight},
         "Do you want to permanently remove all the comments? > No"},
        {"Camera Roll set to WILD",
         [&](const Moves& moves, QString& answered) { EditRoll(log, "txtField_12", "wild", moves, answered); },
         {kTab, kBackTab, kRight},
         "You have set the Camera Roll to WILD.*> No"},
        {"Sound Roll set to MOS",
         [&](const Moves& moves, QString& answered) { EditRoll(log, "txtField_9", "mos", moves, answered); },
         {kTab, kBackTab, kRight},
         "You have set the Sound Roll to MOS.*> No"},
        {"Clean Event List, the gap found",
         [&](const Moves& moves, QString& answered) {
             prompts.answerWindow("frmCleanList", [](ModalWindow& window) {
                 EXPECT_TRUE(static_cast<frmCleanList&>(*controls::FormOfModalWindow(window)).btnOK.UserClick());
                 return 0;
             });
             AnswerByKeys(moves, answered);
             ShowCleanEventList();
         },
         {{{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier}}, kBackTab, {{Qt::Key_Left, Qt::NoModifier}}},
         "Video Time Code gap detected.*> Cancel"},
    };
    for (const Question& q : questions)
        for (const Moves& moves : q.ways) {
            SCOPED_TRACE(QString("%1, %2 key(s) starting with %3").arg(q.what).arg(moves.size()).arg(moves[0].first)
                             .toStdString());
            QString answered;
            q.ask(moves, answered);
            EXPECT_TRUE(QRegularExpression("^" + QString(q.safe).replace("?", "\\?") + "$").match(answered).hasMatch())
                << answered.toStdString();
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(prompts.unanswered(), 0u);
        }
}

// The VT roll editor: a description typed, Tab on to Cancel, Enter: nothing is stored. Enter from the box stores it.
TEST_F(QuestionKeysTest, TheVTRollEditorLeftByTabToCancelAndEnterStoresNothing) {
    frmVTRoll& rolls = OpenVTRollWindow();
    test::OnScreen screen;
    const auto edit = [&](bool toCancel) {
        prompts.answerWindow("frmVTRollDetail", [toCancel](ModalWindow& window) {
            return test::DriveModal(window, [toCancel](test::WindowDriver& w) {
                w.click("txtDescription").key(Qt::Key_End).type(" changed");
                for (int presses = 0; toCancel && presses < 10 && w.focused() != "btnCancel"; ++presses)
                    w.tab();
                if (toCancel) EXPECT_EQ(w.focused(), "btnCancel");
                w.enter();
            });
        });
        rolls.EditVTRoll();
    };
    edit(true);
    EXPECT_EQ(Column("Description", "VT Rolls"), "VT01");
    edit(false);
    EXPECT_EQ(Column("Description", "VT Rolls"), "VT01 changed");
}

} // namespace
} // namespace strovel
