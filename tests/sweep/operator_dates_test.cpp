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

QDate StoredDate() {
    dao::Recordset rs =
        gdbProject.OpenRecordset(QStringLiteral("SELECT [Production Date] FROM [Daily]"), dao::dbOpenSnapshot);
    return rs[0].toDateTime().date();
}

} // namespace

TEST_F(OperatorOnX11, DISABLED_DatesInAKoreanShortFormAreShownTakenAndRefusedOnce) {
    REQUIRE_TYPING();
    Operator op("ko_KR");
    OpenProject();
    op.Run([&] {
        // The Production window opened by Ctrl+P on the row's stored date, none of the program's messages shown.
        const auto open = [&]() -> QString {
            op.CloseChildWindows();
            op.OnGui([&] {
                gdbProject.Execute(QStringLiteral("UPDATE [Daily] SET [Production Date] = ?"),
                                   {QDateTime(QDate(2019, 11, 16), QTime(0, 0))}, dao::dbFailOnError);
                op.CountMessages();
            });
            op.Xdotool({"key", "ctrl+p"});
            if (!op.WaitFor([] { return InFront(kProduction) && !QApplication::activeModalWidget(); }))
                return "the Production window is not in front (" + op.OnGui([&] { return op.LastMessage(); }) + ")";
            const QString shown = op.OnGui(DateBox);
            const int messages = op.OnGui([&] { return op.Messages(); });
            if (shown != QLatin1String("2019. 11. 16.") || messages != 0)
                return QStringLiteral("the date box shows '%1', %2 message(s): %3")
                    .arg(shown)
                    .arg(messages)
                    .arg(op.OnGui([&] { return op.LastMessage(); }));
            return QString();
        };
        // The date box clicked into, emptied and the text typed.
        const auto typeDate = [&](const QString& typed) -> QString {
            op.Xdotool(op.ClickInto(kProduction, kDate));
            if (!op.WaitFor([] { return Focus() == kProduction + "." + kDate; }))
                return "the click did not focus the date box (focus " + op.OnGui([] { return Focus(); }) + ")";
            op.Xdotool(Keys(1, {"End", "shift+Home", "BackSpace"}) + Typed(1, typed));
            return QString();
        };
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
                   const QString atUnit = op.OnGui([&] {
                       QString text;
                       for (const UnitEmulator::Command& c : unit.commands())
                           if (c.cmd == 0x28 && !c.data.isEmpty() && uint8_t(c.data[0]) == 13)
                               text = QString::fromLatin1(c.data.mid(1));
                       return text;
                   });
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
                if (!op.WaitFor([&] {
                        return op.Messages() >= 1 && QApplication::activeModalWidget() &&
                               IsMessageBox(QApplication::activeModalWidget());
                    }))
                    return "no refusal came (the date box holds '" + op.OnGui(DateBox) + "')";
                const QString refusal = op.OnGui([&] { return op.LastMessage(); });
                op.Xdotool({"key", "Return"});
                const QString yesterday =
                    op.OnGui([] { return vb::Format(QDate::currentDate().addDays(-1), QStringLiteral("Short Date")); });
                op.WaitFor([&] {
                    return !QApplication::activeModalWidget() && InFront(kProduction) && DateBox() == yesterday;
                });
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
    });
}
