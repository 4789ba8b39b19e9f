// The operator's steps with dates on the whole program (tests/on_x11.sh) in a locale whose short date has blanks and
// a closing dot (Korean, "2019. 11. 16."): the Production window opens on the project's stored date without a
// message, a date typed in the form the box shows is taken, shown, sent to the unit and stored, and a wrong date's
// message ends with one OK.
#include "operator_steps.h"

#include "database/dbfiles.h"
#include "platform/vb.h"
#include "support/x11_windows.h"
#include "sweep_windows.h"

#include <QApplication>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace strovel;
using namespace strovel::test;
using namespace strovel::test::seen;

namespace {

const QString kProduction = QStringLiteral("frmProdSingle");
const QString kDate = QStringLiteral("txtField_8");

QString DateBox() {
    return Text(kProduction, kDate);
}

// What the unit's date window got since the commands were last cleared, in order.
QStringList DateWindowAtUnit(const UnitEmulator& unit) {
    QStringList texts;
    for (const UnitEmulator::Command& c : unit.commands())
        if (c.cmd == 0x28 && !c.data.isEmpty() && uint8_t(c.data[0]) == 13) texts << QString::fromLatin1(c.data.mid(1));
    return texts;
}

// The unit's date windows since the commands were last cleared, once the last is `expected` (the unit reads what it
// is sent on a thread of its own), else after the wait's bound.
QStringList DateWindowsOnceLastIs(Operator& op, const UnitEmulator& unit, const QString& expected) {
    op.WaitFor([&] {
        const QStringList texts = DateWindowAtUnit(unit);
        return !texts.isEmpty() && texts.last() == expected;
    });
    return op.OnGui([&] { return DateWindowAtUnit(unit); });
}

QDate StoredDate() {
    dao::Recordset rs =
        gdbProject.OpenRecordset(QStringLiteral("SELECT [Production Date] FROM [Daily]"), dao::dbOpenSnapshot);
    return rs[0].toDateTime().date();
}

// The Production window opened by Ctrl+P on the row's stored date (16 November 2019), none of the program's
// messages shown; what went wrong, else "".
QString OpenProduction(Operator& op) {
    op.CloseChildWindows();
    const QString stored = op.OnGui([&] {
        gdbProject.Execute(QStringLiteral("UPDATE [Daily] SET [Production Date] = ?"),
                           {QDateTime(QDate(2019, 11, 16), QTime(0, 0))}, dao::dbFailOnError);
        op.CountMessages();
        return vb::Format(QDate(2019, 11, 16), QStringLiteral("Short Date"));
    });
    op.Xdotool({"key", "ctrl+p"});
    if (!op.WaitFor([] { return InFront(kProduction) && !QApplication::activeModalWidget(); }))
        return "the Production window is not in front (" + op.OnGui([&] { return op.LastMessage(); }) + ")";
    const QString shown = op.OnGui(DateBox);
    const int messages = op.OnGui([&] { return op.Messages(); });
    if (shown != stored || messages != 0)
        return QStringLiteral("the date box shows '%1', %2 message(s): %3")
            .arg(shown)
            .arg(messages)
            .arg(op.OnGui([&] { return op.LastMessage(); }));
    return QString();
}

// The date box clicked into, emptied and the text typed `delay` ms a key.
QString TypeIntoDate(Operator& op, const QString& typed, int delay) {
    op.Xdotool(op.ClickInto(kProduction, kDate));
    if (!op.WaitFor([] { return Focus() == kProduction + "." + kDate; }))
        return "the click did not focus the date box (focus " + op.OnGui([] { return Focus(); }) + ")";
    op.Xdotool(Keys(1, {"End", "shift+Home", "BackSpace"}) + Typed(delay, typed));
    return QString();
}

// The program's refusal, once it is up, read into `refusal` and ended by Return; what went wrong, else "".
QString RefusalEndedByReturn(Operator& op, QString& refusal) {
    if (!op.WaitFor([&] {
            return op.Messages() >= 1 && QApplication::activeModalWidget() &&
                   IsMessageBox(QApplication::activeModalWidget());
        }))
        return "no refusal came (the date box holds '" + op.OnGui(DateBox) + "')";
    refusal = op.OnGui([&] { return op.LastMessage(); });
    op.Xdotool({"key", "Return"});
    return QString();
}

// Yesterday's date, once the refusal's message is gone and the date box shows it in the Production window in front
// (else after the wait's bound).
QString YesterdayPutBack(Operator& op) {
    const QString yesterday =
        op.OnGui([] { return vb::Format(QDate::currentDate().addDays(-1), QStringLiteral("Short Date")); });
    op.WaitFor([&] { return !QApplication::activeModalWidget() && InFront(kProduction) && DateBox() == yesterday; });
    return yesterday;
}

// The date typed 40 ms a key and Tab: the box shows `shown` when left, the unit's date window has `atUnit`, no message
// came, and after the window is closed `stored` is stored; what went wrong, else "". The unit's date window never gets
// `neverAtUnit` on the way.
QString TypedAndLeft(Operator& op, UnitEmulator& unit, const QString& typed, const QString& shown, const QString& atUnit,
                     const QDate& stored, const QString& neverAtUnit = QString()) {
    if (QString fault = OpenProduction(op); !fault.isEmpty()) return fault;
    op.OnGui([&] { unit.clearCommands(); });
    if (QString fault = TypeIntoDate(op, typed, 40); !fault.isEmpty()) return fault;
    op.WaitFor([&] { return DateBox() == typed || DateBox() == shown || QApplication::activeModalWidget(); });
    op.Xdotool({"key", "Tab"});
    op.WaitFor([] { return Focus() != kProduction + "." + kDate && !QApplication::activeModalWidget(); });
    const QString left = op.OnGui(DateBox);
    const QStringList sent = DateWindowsOnceLastIs(op, unit, atUnit);
    const QString last = sent.isEmpty() ? QString() : sent.last();
    const int messages = op.OnGui([&] { return op.Messages(); });
    op.CloseChildWindows();
    const QDate kept = op.OnGui(StoredDate);
    if (left == shown && messages == 0 && kept == stored && last == atUnit &&
        (neverAtUnit.isEmpty() || !sent.contains(neverAtUnit)))
        return QString();
    return QStringLiteral("the box shows '%1' when left, the unit's date window got %2 and '%3' last, "
                          "%4 message(s) (%5), stored %6")
        .arg(left, sent.join(QStringLiteral(", ")), last)
        .arg(messages)
        .arg(op.OnGui([&] { return op.LastMessage(); }), kept.toString(Qt::ISODate));
}

} // namespace

TEST_F(OperatorOnX11, DISABLED_DatesInAKoreanShortFormAreShownTakenAndRefusedOnce) {
    REQUIRE_TYPING();
    Operator op("ko_KR");
    OpenProject();
    op.Run([&] {
        const auto open = [&] { return OpenProduction(op); };
        const auto typeDate = [&](const QString& typed) { return TypeIntoDate(op, typed, 1); };
        op.Try("ko: Ctrl+P opens the Production window on the stored date without a message", Operator::kTries,
               [&](int) { return open(); });
        op.Try("ko: 2019. 11. 14. typed into the date box and Tab: shown, sent to the unit as 19. 11. 14., stored",
               Operator::kTries, [&](int) {
                   if (QString fault = open(); !fault.isEmpty()) return fault;
                   unit.clearCommands();
                   if (QString fault = typeDate(QStringLiteral("2019. 11. 14.")); !fault.isEmpty()) return fault;
                   op.Xdotool({"key", "Tab"});
                   op.WaitFor(
                       [] { return Focus() != kProduction + "." + kDate && !QApplication::activeModalWidget(); });
                   const QString shown = op.OnGui(DateBox);
                   const QStringList sent = DateWindowsOnceLastIs(op, unit, QStringLiteral("19. 11. 14."));
                   const QString atUnit = sent.isEmpty() ? QString() : sent.last();
                   const int messages = op.OnGui([&] { return op.Messages(); });
                   op.CloseChildWindows();
                   const QDate stored = op.OnGui(StoredDate);
                   if (shown == QLatin1String("2019. 11. 14.") && atUnit == QLatin1String("19. 11. 14.") &&
                       messages == 0 && stored == QDate(2019, 11, 14))
                       return QString();
                   return QStringLiteral("the box shows '%1', the unit's date window got '%2', %3 message(s) (%4), "
                                         "stored %5")
                       .arg(shown, atUnit)
                       .arg(messages)
                       .arg(op.OnGui([&] { return op.LastMessage(); }), stored.toString(Qt::ISODate));
               });
        op.Try(
            "ko: 2026. 13. 45. typed into the date box: one message, ended by one Return; yesterday's date is put "
            "back and taken when the box is left",
            Operator::kTries, [&](int) {
                if (QString fault = open(); !fault.isEmpty()) return fault;
                if (QString fault = typeDate(QStringLiteral("2026. 13. 45.")); !fault.isEmpty()) return fault;
                QString refusal;
                if (QString fault = RefusalEndedByReturn(op, refusal); !fault.isEmpty()) return fault;
                const QString yesterday = YesterdayPutBack(op);
                const QString afterOk = op.OnGui(DateBox);
                op.Xdotool({"key", "Tab"});
                op.WaitFor([] { return Focus() != kProduction + "." + kDate && !QApplication::activeModalWidget(); });
                const int messages = op.OnGui([&] { return op.Messages(); });
                const QString left = op.OnGui(DateBox);
                if (messages == 1 && afterOk == yesterday && left == yesterday &&
                    refusal.contains(QStringLiteral("\"2026. 13. 45.\" is not a valid date.")) &&
                    refusal.contains(QStringLiteral("yyyy. mm. dd.")))
                    return QString();
                return QStringLiteral("%1 message(s), the last '%2'; the box held '%3' after OK, '%4' when left")
                    .arg(messages)
                    .arg(op.OnGui([&] { return op.LastMessage(); }), afterOk, left);
            });
        op.Try("ko: 2026-12-15 and 26-12-15 typed 40 ms a key and Tab: read when left, 2026. 12. 15. shown and stored",
               Operator::kTries, [&](int) {
                   for (const char* typed : {"2026-12-15", "26-12-15"})
                       if (QString fault = TypedAndLeft(op, unit, QLatin1String(typed), QStringLiteral("2026. 12. 15."),
                                                        QStringLiteral("26. 12. 15."), QDate(2026, 12, 15));
                           !fault.isEmpty())
                           return QLatin1String(typed) + ": " + fault;
                   return QString();
               });
        op.Try("ko: 2026. 13. 1 typed into the date box, then its close box: one message, ended by Return; the window "
               "stays with 2026. 13. 1 in the box, the stored date kept",
               Operator::kTries, [&](int) {
                   if (QString fault = open(); !fault.isEmpty()) return fault;
                   const QString typed = QStringLiteral("2026. 13. 1");
                   if (QString fault = typeDate(typed); !fault.isEmpty()) return fault;
                   op.WaitFor([&] { return DateBox() == typed; });
                   op.Xdotool(op.ClickOnCloseBoxOf(kProduction));
                   QString refusal;
                   if (QString fault = RefusalEndedByReturn(op, refusal); !fault.isEmpty()) return fault;
                   op.WaitFor([&] {
                       return !QApplication::activeModalWidget() && InFront(kProduction) &&
                              Focus() == kProduction + "." + kDate;
                   });
                   const QString kept = op.OnGui(DateBox), focus = op.OnGui([] { return Focus(); });
                   const bool stillOpen = op.OnGui([] { return Window(kProduction) != nullptr; });
                   const int messages = op.OnGui([&] { return op.Messages(); });
                   const QDate stored = op.OnGui(StoredDate);
                   // A date put back, so that the window closes for the next step.
                   op.OnGui([] { SetText(kProduction, kDate, vb::Format(QDate(2019, 11, 16), "Short Date")); });
                   if (stillOpen && kept == typed && focus == kProduction + "." + kDate && messages == 1 &&
                       stored == QDate(2019, 11, 16) && refusal.contains("\"2026. 13. 1\" is not a valid date."))
                       return QString();
                   return QStringLiteral("the window %1, the box holds '%2', focus %3, %4 message(s), the last '%5', "
                                         "stored %6")
                       .arg(stillOpen ? "stays" : "closed", kept, focus)
                       .arg(messages)
                       .arg(refusal, stored.toString(Qt::ISODate));
               });
    });
}

// In German (31.12.2026), a date typed 40 ms a key with blanks, a one-digit day, other separators or digits alone is
// read once its four-digit year is typed (six digits when the box is left), never at the form's length before it: the
// box and the unit's date window never get the year cut short. After a refusal, a click into the box selects the date
// put back, and the date typed then replaces it.
TEST_F(OperatorOnX11, DISABLED_DatesInAGermanShortFormAreReadOnlyOnceWhole) {
    REQUIRE_TYPING();
    Operator op("de_DE");
    OpenProject();
    op.Run([&] {
        const struct {
            const char* typed;
            const char* shown;
            const char* atUnit;
            QDate stored;
            const char* neverAtUnit;
        } steps[] = {
            {"14. 12. 2026", "14.12.2026", "14.12.26", QDate(2026, 12, 14), "14.12.20"},
            {"1. 12. 2026", "01.12.2026", "01.12.26", QDate(2026, 12, 1), "01.12.02"},
            {"25-11-2026", "25.11.2026", "25.11.26", QDate(2026, 11, 25), "25.11.20"},
            {"14122026", "14.12.2026", "14.12.26", QDate(2026, 12, 14), "14.12.20"},
            {"141226", "14.12.2026", "14.12.26", QDate(2026, 12, 14), "14.12.20"},
        };
        for (const auto& step : steps)
            op.Try(QStringLiteral("de: %1 typed 40 ms a key and Tab: %2 shown, the unit's date window %3 (never %4), "
                                  "stored")
                       .arg(step.typed, step.shown, step.atUnit, step.neverAtUnit),
                   Operator::kTries, [&](int) {
                       return TypedAndLeft(op, unit, QString::fromUtf8(step.typed), QLatin1String(step.shown),
                                           QLatin1String(step.atUnit), step.stored, QLatin1String(step.neverAtUnit));
                   });
        op.Try(
            "de: 14.13.2026 typed: one message, ended by Return; a click into the date box then selects the date put "
            "back, and 14122026 typed over it is 14.12.2026, shown and stored",
            Operator::kTries, [&](int) {
                if (QString fault = OpenProduction(op); !fault.isEmpty()) return fault;
                if (QString fault = TypeIntoDate(op, QStringLiteral("14.13.2026"), 40); !fault.isEmpty()) return fault;
                QString refusal;
                if (QString fault = RefusalEndedByReturn(op, refusal); !fault.isEmpty()) return fault;
                const QString yesterday = YesterdayPutBack(op);
                // Near the box's left end, away from the click that went into it before.
                op.Xdotool(op.ClickInto(kProduction, kDate, QPoint(8, 10)));
                op.WaitFor(
                    [&] { return Focus() == kProduction + "." + kDate && Selected(kProduction, kDate) == yesterday; });
                const QString selected = op.OnGui([] { return Selected(kProduction, kDate); });
                op.Xdotool(Typed(40, QStringLiteral("14122026")));
                op.WaitFor([&] { return DateBox() == QLatin1String("14.12.2026"); });
                const QString typedOver = op.OnGui(DateBox);
                const int messages = op.OnGui([&] { return op.Messages(); });
                op.CloseChildWindows();
                const QDate stored = op.OnGui(StoredDate);
                if (selected == yesterday && typedOver == QLatin1String("14.12.2026") && messages == 1 &&
                    stored == QDate(2026, 12, 14) && refusal.contains("\"14.13.2026\" is not a valid date."))
                    return QString();
                return QStringLiteral("after the click '%1' of '%2' selected; typed over, the box shows '%3'; %4 "
                                      "message(s), the last '%5'; stored %6")
                    .arg(selected, yesterday, typedOver)
                    .arg(messages)
                    .arg(refusal, stored.toString(Qt::ISODate));
            });
    });
}
