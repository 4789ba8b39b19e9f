#include "metadata_fixture.h"

#include "foundation/formsopen.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "platform/vb_date.h"
#include "shell/project_commands.h"

#include "livestatus/live_install.h"
#include "remote/ol_controller.h"
#include "shell/remote_link.h"
#include "support/pump_until.h"
#include "support/remote_listen.h"
#include "support/window_driver.h"

#include <QApplication>
#include <QDate>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpSocket>

namespace strovel::test {
namespace {

using P = ProductionMetaData;

class ProductionWindowTest : public MetadataTest {
protected:
    // The window shown from Ctrl+P, as the user opens it.
    P& Open() {
        RunProjectCommand(ProjectCommand::Production);
        EXPECT_TRUE(gaFormOpen[kFormProdSingle]);
        return frmProdSingle();
    }
    QVariant Stored(const QString& field) {
        dao::Recordset rs = gdbProject.OpenRecordset("SELECT [" + field + "] FROM [Daily]", dao::dbOpenSnapshot);
        return rs[0];
    }
    void Store(const QString& field, const QVariant& value) {
        gdbProject.Execute("UPDATE [Daily] SET [" + field + "] = ?", {value}, dao::dbFailOnError);
    }
    static QString ShortDate(const QDate& date) { return vb::Format(date, QStringLiteral("Short Date")); }
    static QString Yesterday() { return ShortDate(QDate::currentDate().addDays(-1)); }
};

TEST_F(ProductionWindowTest, LoadsTheRowSendsItAndSavesItBack) {
    Store("Scene", "12A");
    Store("Take", "3");
    Store("Lab Roll", "lab7");
    Store("Production Date", QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    P& w = Open();
    EXPECT_EQ(w.txtField(P::kScene).Text(), "12A");
    EXPECT_EQ(w.txtField(P::kLabRoll).Text(), "LAB7");
    EXPECT_EQ(w.txtField(P::kDate).Text(), "12/31/2024");
    // Loading sends each field; the showing's activation then sends them all in its order.
    const QStringList sent = Windows();
    EXPECT_TRUE(sent.contains("8:LAB7")) << sent.join(' ').toStdString();
    const QStringList activation{"9:12A", "10:3", "6:", "7:", "8:LAB7", "11:", "13:12/31/24", "17:", "23:"};
    EXPECT_EQ(sent.mid(sent.size() - activation.size()), activation);
    Type(w.txtField(P::kSlate), "s9");
    EXPECT_EQ(Windows().last(), "11:S9");
    EXPECT_TRUE(w.UserClose());
    EXPECT_FALSE(gaFormOpen[kFormProdSingle]);
    EXPECT_EQ(Stored("Slate").toString(), "S9");
    EXPECT_EQ(Stored("Lab Roll").toString(), "LAB7");
    EXPECT_EQ(Stored("Production Date").toDate(), QDate(2024, 12, 31));
}

TEST_F(ProductionWindowTest, SceneAndTakeKeepInStep) {
    struct Case {
        const char* take;
        const char* scene;
        const char* expectedTake;
    } cases[] = {{"7", "4b", "1"}, {"", "4b", ""}, {"7", "", ""}};
    P& w = Open();
    for (const Case& c : cases) {
        w.txtField(P::kScene).SetText("X");
        w.txtField(P::kTake).SetText(c.take);
        if (QString(c.scene).isEmpty())
            w.txtField(P::kScene).SetText(QString());
        else
            Type(w.txtField(P::kScene), c.scene);
        EXPECT_EQ(w.txtField(P::kTake).Text(), c.expectedTake) << c.take << " / " << c.scene;
    }
    EXPECT_EQ(w.txtField(P::kScene).Text(), "");
}

TEST_F(ProductionWindowTest, TakeCarriesTheCameraLetterExceptOnActivation) {
    gDailyRollSettings.captureCamera = [](int) { return true; };
    P& w = Open();
    Windows();
    Type(w.txtField(P::kTake), "12");
    Type(w.txtField(P::kCamera), "a");
    EXPECT_EQ(w.txtField(P::kCamera).Text(), "A");
    ASSERT_FALSE(unit.commands().empty());
    const UnitEmulator::Command last = unit.commands().back();
    EXPECT_EQ(std::tuple(last.addr, last.id, last.cmd), std::tuple(2, 8, 0x28));
    EXPECT_EQ(last.data, QByteArray::fromHex("0A313241"));
    Windows();
    // Leaving the camera sends the take again; the new scene resets it to 1.
    Type(w.txtField(P::kScene), "5");
    EXPECT_EQ(Windows(), QStringList({"10:12A", "10:1A", "9:5", "10:1A"}));
    w.Form_Activate();
    EXPECT_TRUE(Windows().contains("10:1"));
}

TEST_F(ProductionWindowTest, DatesAreCheckedAtTheirLengthsAndStoredAsDates) {
    struct Case {
        const char* typed;
        bool leaveBox;     // the check runs when the focus leaves
        bool captureDown;  // no message while capturing
        bool message;
        QString expected;
    } cases[] = {
        {"123124", true, false, false, "12/31/2024"},
        {"12/31/24", true, false, false, "12/31/2024"},
        {"1/2/24", true, false, false, "1/2/2024"},
        {"13/45/2024", false, false, true, Yesterday()},
        {"13/45/2024", false, true, false, Yesterday()},
    };
    P& w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton)
            .SetValue(c.captureDown ? controls::tbrPressed : controls::tbrUnpressed);
        if (c.message)
            prompts.answerMsgDialog("OK", QStringLiteral("\"%1\" is not a valid date.\nPlease enter dates as mm/dd/yyyy.")
                                              .arg(c.typed));
        Type(w.txtField(P::kDate), c.typed);
        if (c.leaveBox) {
            EXPECT_EQ(w.txtField(P::kDate).Text(), c.typed);
            w.txtField(P::kSlate).SetFocus();
        }
        EXPECT_EQ(w.txtField(P::kDate).Text(), c.expected);
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
    Type(w.txtField(P::kDate), "123124");
    w.UnloadForm();
    EXPECT_EQ(Stored("Production Date").toDate(), QDate(2024, 12, 31));
    // A Null date opens as yesterday.
    Store("Production Date", QVariant());
    EXPECT_EQ(Open().txtField(P::kDate).Text(), Yesterday());
}

// A date typed key by key in the system's own short-date form is kept, in every locale: the form's
// separator and lengths decide when it is checked while typed.
TEST_F(ProductionWindowTest, DatesTypedInTheSystemsFormAreKept) {
    const struct {
        const char* locale;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"en_US", "12/31/2024", "12/31/2024"}, {"en_US", "123124", "12/31/2024"}, {"en_US", "12312024", "12/31/2024"},
        {"en_GB", "31/12/2024", "31/12/2024"}, {"de_DE", "31.12.2024", "31.12.2024"},
        {"C", "2024-05-04", "2024-05-04"}, {"en_GB", "311224", "31/12/2024"},
        // Six digits are read in the order of the system's form: year first here.
        {"C", "240504", "2024-05-04"},     {"sv_SE", "240504", "2024-05-04"},
    };
    OnScreen screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        ScopedLocale locale(c.locale);
        WindowDriver w(Open());
        w.click("txtField_8").key(Qt::Key_Home).key(Qt::Key_End, Qt::ShiftModifier).type(c.typed);
        // Six digits may be the start of eight: they are read when the box is left.
        const bool six = QString(c.typed).size() == 6;
        EXPECT_EQ(w.text("txtField_8"), six ? c.typed : c.shown);
        w.tab();
        EXPECT_EQ(w.text("txtField_8"), c.shown);
        EXPECT_TRUE(prompts.asked().empty()) << prompts.asked().front().text.toStdString();
        frmProdSingle().UnloadForm();
    }
    // Six digits that are no date in that order are refused, not read in another.
    ScopedLocale locale("C");
    WindowDriver w(Open());
    prompts.answerMsgDialog("OK", "\"123196\" is not a valid date.\nPlease enter dates as yyyy-mm-dd.");
    w.click("txtField_8").key(Qt::Key_Home).key(Qt::Key_End, Qt::ShiftModifier).type("123196").tab();
    EXPECT_EQ(prompts.unanswered(), 0u);
    EXPECT_EQ(w.text("txtField_8"), Yesterday());
}

// A stored date opens in the locale's short form without a message and is stored again as it was; a date typed in
// the form a refusal names is taken, in locales whose form has blanks, a closing dot, text or direction marks.
TEST_F(ProductionWindowTest, AStoredDateOpensAndATypedOneIsTakenInTheLocalesOwnForm) {
    const struct {
        const char* locale;
        const char* shown;
        const char* typed; // 14 November 2019
        const char* atUnit;
    } cases[] = {
        {"ko_KR", "2019. 11. 16.", "2019. 11. 14.", "19. 11. 16."},
        {"hu_HU", "2019. 11. 16.", "2019. 11. 14.", "19. 11. 16."},
        {"bg_BG", "16.11.2019 \u0433.", "14.11.2019 \u0433.", nullptr},
        {"ar_EG", "16\u200f/11\u200f/2019", "14/11/2019", nullptr},
        {"sr_RS", "16.11.2019.", "14.11.2019.", "16.11.19."},
    };
    Store("Production Date", QDateTime(QDate(2019, 11, 16), QTime(0, 0)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ScopedLocale locale(c.locale);
        Windows();
        P& w = Open();
        EXPECT_TRUE(prompts.asked().empty()) << prompts.asked().front().text.toStdString();
        EXPECT_EQ(w.txtField(P::kDate).Text(), QString::fromUtf8(c.shown));
        const QStringList dateWindow = Windows().filter(QRegularExpression("^13:"));
        if (c.atUnit) EXPECT_EQ(dateWindow.isEmpty() ? QString() : dateWindow.last(), QString("13:") + c.atUnit);
        EXPECT_TRUE(w.UserClose());
        EXPECT_EQ(Stored("Production Date").toDate(), QDate(2019, 11, 16));
        Type(Open().txtField(P::kDate), QString::fromUtf8(c.typed));
        frmProdSingle().txtField(P::kSlate).SetFocus();
        EXPECT_EQ(frmProdSingle().txtField(P::kDate).Text(), ShortDate(QDate(2019, 11, 14)));
        EXPECT_TRUE(frmProdSingle().UserClose());
        EXPECT_EQ(Stored("Production Date").toDate(), QDate(2019, 11, 14));
        EXPECT_TRUE(prompts.asked().empty()) << prompts.asked().front().text.toStdString();
        Store("Production Date", QDateTime(QDate(2019, 11, 16), QTime(0, 0)));
    }
}

// A date typed with separators and a two-digit year is read in the order of the system's short date when the
// box is left, or refused; never in another order.
TEST_F(ProductionWindowTest, TwoDigitYearsTypedWithSeparatorsFollowTheSystemsOrder) {
    const struct {
        const char* locale;
        const char* typed;
        const char* shown;   // nullptr: refused, and yesterday's date shown
        QDate date;          // stored
        const char* pattern; // of the refusal
    } cases[] = {
        {"sv_SE", "26-12-01", "2026-12-01", {2026, 12, 1}, ""},
        {"C", "24-05-04", "2024-05-04", {2024, 5, 4}, ""},
        {"en_GB", "5/4/24", "05/04/2024", {2024, 4, 5}, ""},
        {"de_DE", "4.5.24", "04.05.2024", {2024, 5, 4}, ""},
        {"en_US", "5/4/24", "5/4/2024", {2024, 5, 4}, ""},
        {"ko_KR", "24. 5. 4.", "2024. 5. 4.", {2024, 5, 4}, ""},
        {"sv_SE", "01-31-12", nullptr, QDate::currentDate().addDays(-1), "yyyy-mm-dd"},
        // Refused at its full length as typed: one message, and yesterday's date put back is taken.
        {"ko_KR", "2026. 13. 45.", nullptr, QDate::currentDate().addDays(-1), "yyyy. mm. dd."},
        {"en_US", "13/1/24", nullptr, QDate::currentDate().addDays(-1), "mm/dd/yyyy"},
        {"C", "12-31-24", nullptr, QDate::currentDate().addDays(-1), "yyyy-mm-dd"},
    };
    OnScreen screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        ScopedLocale locale(c.locale);
        WindowDriver w(Open());
        if (!c.shown)
            prompts.answerMsgDialog(
                "OK", QStringLiteral("\"%1\" is not a valid date.\nPlease enter dates as %2.").arg(c.typed, c.pattern));
        w.click("txtField_8").key(Qt::Key_Home).key(Qt::Key_End, Qt::ShiftModifier).type(c.typed).tab();
        EXPECT_EQ(w.text("txtField_8"), c.shown ? QString(c.shown) : Yesterday());
        EXPECT_EQ(prompts.unanswered(), 0u);
        frmProdSingle().UnloadForm();
        EXPECT_EQ(Stored("Production Date").toDate(), c.date);
    }
}

// A date typed key by key into the drawn window is read only once it is whole in the shape of the locale's short date
// (its four-digit year in the form's place, its closing text or a last number of two digits); until then each key
// leaves the text as typed, and what is shorter, or in another order or with other separators, is read when the box
// is left: three numbers with "/", "-" or "." and six digits in every locale, a wrong date refused once.
TEST_F(ProductionWindowTest, ADateTypedIsReadOnlyOnceItIsWhole) {
    const struct {
        const char* locale;
        const char* typed;
        const char* whole;   // what the box shows after the last key: nullptr for the text as typed
        const char* left;    // after Tab; nullptr: refused, yesterday's date shown
        const char* pattern; // of the refusal
    } cases[] = {
        {"de_DE", "14. 12. 2026", "14.12.2026", "14.12.2026", nullptr},
        {"de_DE", "14.12. 2026", "14.12.2026", "14.12.2026", nullptr},
        {"de_DE", "1. 12. 2026", "01.12.2026", "01.12.2026", nullptr},
        {"de_DE", "14.12.20", nullptr, "14.12.2020", nullptr},
        {"de_DE", "14.13.2026", nullptr, nullptr, "dd.mm.yyyy"},
        {"ko_KR", "2026-12-15", nullptr, "2026. 12. 15.", nullptr},
        {"ko_KR", "26-12-01", nullptr, "2026. 12. 1.", nullptr},
        {"ko_KR", "2026. 12. 15.", "2026. 12. 15.", "2026. 12. 15.", nullptr},
        {"ko_KR", "261215", nullptr, "2026. 12. 15.", nullptr},
        {"ko_KR", "2026. 13. 1", nullptr, nullptr, "yyyy. mm. dd."},
        {"en_GB", "25.11.2026", "25/11/2026", "25/11/2026", nullptr},
        {"en_GB", "2026-11-25", nullptr, "25/11/2026", nullptr},
        {"en_GB", "251126", nullptr, "25/11/2026", nullptr},
        {"de_CH", "25-11-2026", "25.11.2026", "25.11.2026", nullptr},
        {"lt_LT", "2026/11/25", "2026-11-25", "2026-11-25", nullptr},
        {"lt_LT", "25.11.2026", nullptr, "2026-11-25", nullptr},
        {"ja_JP", "2026-11-25", "2026/11/25", "2026/11/25", nullptr},
        {"ja_JP", "26.11.25", nullptr, "2026/11/25", nullptr},
        // Digits alone: read at the eighth as month, day and year, or as six when the box is left.
        {"en_US", "12142026", "12/14/2026", "12/14/2026", nullptr},
        {"de_DE", "14122026", "14.12.2026", "14.12.2026", nullptr},
        {"en_GB", "25112026", "25/11/2026", "25/11/2026", nullptr},
        {"ko_KR", "12152026", "2026. 12. 15.", "2026. 12. 15.", nullptr},
        {"lt_LT", "12152026", "2026-12-15", "2026-12-15", nullptr},
        {"ja_JP", "12202026", "2026/12/20", "2026/12/20", nullptr},
        {"ja_JP", "31122026", "2026/12/31", "2026/12/31", nullptr},
        {"sv_SE", "12142026", "2026-12-14", "2026-12-14", nullptr},
        {"hu_HU", "12142026", "2026. 12. 14.", "2026. 12. 14.", nullptr},
        {"en_US", "121426", nullptr, "12/14/2026", nullptr},
        {"ja_JP", "261220", nullptr, "2026/12/20", nullptr},
        {"ko_KR", "1215202", nullptr, nullptr, "yyyy. mm. dd."},
        // A year of three digits is no date.
        {"en_US", "12/17/202", nullptr, nullptr, "mm/dd/yyyy"},
        {"de_DE", "17.12.202", nullptr, nullptr, "dd.mm.yyyy"},
    };
    OnScreen screen;
    for (const auto& c : cases) {
        ScopedLocale locale(c.locale);
        SCOPED_TRACE(std::string(c.locale) + " (" + vb::ShortDateQtPattern().toStdString() + ") [" + c.typed + "]");
        const QString typed = QString::fromUtf8(c.typed);
        WindowDriver w(Open());
        const size_t before = prompts.asked().size();
        w.click("txtField_8").key(Qt::Key_Home).key(Qt::Key_End, Qt::ShiftModifier);
        Windows();
        if (c.pattern)
            prompts.answerMsgDialog("OK", QStringLiteral("\"%1\" is not a valid date.\nPlease enter dates as %2.")
                                              .arg(typed, c.pattern));
        for (qsizetype length = 1; length < typed.size(); ++length) {
            w.type(typed.mid(length - 1, 1));
            ASSERT_EQ(w.text("txtField_8"), typed.left(length));
            ASSERT_EQ(prompts.asked().size(), before) << prompts.asked().back().text.toStdString();
        }
        w.type(typed.right(1));
        if (c.left) EXPECT_EQ(w.text("txtField_8"), c.whole ? QString::fromUtf8(c.whole) : typed);
        w.tab();
        EXPECT_EQ(w.text("txtField_8"), c.left ? QString::fromUtf8(c.left) : Yesterday());
        EXPECT_EQ(prompts.asked().size() - before, c.pattern ? 1u : 0u);
        EXPECT_EQ(prompts.unanswered(), 0u);
        // The unit's date window got the texts as typed and the date the box took, that day alone, last.
        const QDate taken = vb::RecogniseDate(w.text("txtField_8")).date();
        const QStringList sent = Windows().filter(QRegularExpression("^13:")).replaceInStrings("13:", "");
        for (const QString& text : sent)
            EXPECT_TRUE(typed.startsWith(text) || vb::RecogniseDate(text).date() == taken) << text.toStdString();
        EXPECT_EQ(vb::RecogniseDate(sent.value(sent.size() - 1)).date(), taken) << sent.join(" | ").toStdString();
        frmProdSingle().UnloadForm();
        if (c.left) EXPECT_EQ(Stored("Production Date").toDate(), vb::RecogniseDate(QString::fromUtf8(c.left)).date());
    }
}

// In every short date form of the installed locales, a date typed key by key as the window shows it is kept as that
// day when the box is left, without a message: no part of it is read as a date before it is typed whole.
TEST_F(ProductionWindowTest, ADateTypedAsShownIsKeptInEveryInstalledLocale) {
    const QStringList locales = InstalledLocales();
    ASSERT_TRUE(locales.contains(QStringLiteral("ko_KR"))) << "locales-all is not installed (scripts/setup)";
    P& w = Open();
    QStringList forms;
    for (const QString& name : locales) {
        ScopedLocale locale(name.toLatin1().constData());
        // The typing rule follows the form alone: one locale of each.
        if (forms.contains(vb::ShortDateQtPattern())) continue;
        forms << vb::ShortDateQtPattern();
        SCOPED_TRACE(name.toStdString() + " (" + vb::ShortDateQtPattern().toStdString() + ")");
        for (const QDate& date : {QDate(2026, 12, 16), QDate(2027, 1, 1)}) {
            Type(w.txtField(P::kDate), ShortDate(date));
            w.txtField(P::kSlate).SetFocus();
            EXPECT_EQ(w.txtField(P::kDate).Text(), ShortDate(date));
        }
    }
    EXPECT_TRUE(prompts.asked().empty()) << prompts.asked().front().text.toStdString();
}

// The close box with a date that is no date, typed in part and never left, says so once and keeps the window open
// with what was typed, the date stored before kept, also while capturing; the date typed next is stored. A whole date
// typed and never left (digits alone included) is stored as that day at once.
TEST_F(ProductionWindowTest, TheCloseBoxRefusesAPartTypedWrongDateAndKeepsTheStoredOne) {
    const struct {
        const char* locale;
        bool capturing;
        const char* typed;
        QDate taken; // invalid: refused
    } cases[] = {
        {"ko_KR", false, "2026. 13. 1", {}},
        {"en_GB", false, "2026. 13. 1", {}},
        {"de_CH", false, "2026. 13. 1", {}},
        {"lt_LT", false, "2026. 13. 1", {}},
        {"ja_JP", false, "2026. 13. 1", {}},
        {"ja_JP", true, "2026. 13. 1", {}},
        {"en_US", false, "12/17/202", {}},
        {"de_DE", true, "17.12.202", {}},
        {"en_GB", false, "2511202", {}},
        {"en_US", false, "121726", {2026, 12, 17}},
        {"en_GB", false, "25112026", {2026, 11, 25}},
        {"ja_JP", true, "12202026", {2026, 12, 20}},
    };
    OnScreen screen;
    for (const auto& c : cases) {
        ScopedLocale locale(c.locale);
        SCOPED_TRACE(std::string(c.locale) + (c.capturing ? ", capturing " : " ") + c.typed);
        frmMDI()
            .Toolbar1.Buttons(MainWindowControls::kCaptureButton)
            .SetValue(c.capturing ? controls::tbrPressed : controls::tbrUnpressed);
        Store("Production Date", QDateTime(QDate(2019, 11, 16), QTime(0, 0)));
        WindowDriver w(Open());
        const size_t before = prompts.asked().size();
        const QString typed = QString::fromUtf8(c.typed);
        w.click("txtField_8").key(Qt::Key_Home).key(Qt::Key_End, Qt::ShiftModifier).type(typed);
        if (c.taken.isValid()) {
            w.window()->close();
            EXPECT_FALSE(gaFormOpen[kFormProdSingle]);
            EXPECT_EQ(prompts.asked().size() - before, 0u);
            EXPECT_EQ(Stored("Production Date").toDate(), c.taken);
            continue;
        }
        prompts.answerMsgDialog(
            "OK",
            QStringLiteral("\"%1\" is not a valid date.\nPlease enter dates as %2.").arg(typed, ShortDatePattern()));
        w.window()->close();
        EXPECT_EQ(prompts.unanswered(), 0u);
        EXPECT_EQ(prompts.asked().size() - before, 1u);
        ASSERT_TRUE(gaFormOpen[kFormProdSingle]);
        EXPECT_EQ(w.text("txtField_8"), typed);
        EXPECT_EQ(w.selectedText("txtField_8"), typed);
        EXPECT_EQ(w.focused(), "txtField_8");
        EXPECT_EQ(Stored("Production Date").toDate(), QDate(2019, 11, 16));
        w.type(ShortDate(QDate(2026, 12, 15)));
        w.window()->close();
        EXPECT_FALSE(gaFormOpen[kFormProdSingle]);
        EXPECT_EQ(prompts.asked().size() - before, 1u);
        EXPECT_EQ(Stored("Production Date").toDate(), QDate(2026, 12, 15));
    }
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrUnpressed);
}

// A refused date is replaced with its whole text selected, as a box gaining the focus selects it, whether the
// date was refused on leaving the box or at its full length, and whether the closed message leaves the window active
// or (on a screen without a window manager) only the click makes it active again: a click into the box keeps that
// selection, and the date typed then replaces it and is what the unit's date window gets last.
TEST_F(ProductionWindowTest, ARefusedDateIsReplacedByTheNextDateTyped) {
    const struct {
        const char* typed;
        bool leave;
        bool activeAgainByTheClick;
    } cases[] = {{"xx", true, false}, {"13/45/2024", false, false}, {"xx", true, true}};
    OnScreen screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.activeAgainByTheClick ? ", the window made active by the click" : ""));
        WindowDriver w(Open());
        w.click("txtField_8").key(Qt::Key_Home).key(Qt::Key_End, Qt::ShiftModifier);
        const QString refusal = QStringLiteral("\"%1\" is not a valid date.").arg(c.typed);
        if (c.activeAgainByTheClick)
            prompts.answerMsgDialog("OK", refusal, false, [] { QApplication::setActiveWindow(nullptr); });
        else
            prompts.answerWindow("frmMsgDialog", [](ModalWindow& window) {
                return DriveModal(window, [](WindowDriver& message) { message.enter(); });
            });
        w.type(c.typed);
        if (c.leave) w.tab();
        ASSERT_EQ(prompts.unanswered(), 0u);
        EXPECT_TRUE(prompts.asked().back().text.startsWith(refusal));
        EXPECT_EQ(w.selectedText("txtField_8"), Yesterday());
        Windows();
        w.click("txtField_8");
        if (c.activeAgainByTheClick) QApplication::setActiveWindow(w.window());
        w.type("12/31/2024");
        EXPECT_EQ(w.focused(), "txtField_8");
        EXPECT_EQ(w.text("txtField_8"), "12/31/2024");
        const QStringList sent = Windows();
        // The unit's date window takes the date with a two-digit year.
        EXPECT_EQ(sent.isEmpty() ? QString() : sent.last(), "13:12/31/24");
        frmProdSingle().UnloadForm();
    }
}

// Alt with a letter that is no access key types nothing, in the comment and in a box that types upper case.
TEST_F(ProductionWindowTest, AltWithALetterThatIsNoAccessKeyTypesNothing) {
    OnScreen screen;
    WindowDriver w(Open());
    const QString comment = QStringLiteral("txtField_%1").arg(P::kComment);
    const QString scene = QStringLiteral("txtField_%1").arg(P::kScene);
    w.click(comment).type("Lens").alt('q').alt('z').alt('j').type(" flare");
    w.click(scene).type("12").alt('q').alt('w').type("a");
    EXPECT_EQ(w.text(comment), "Lens flare");
    EXPECT_EQ(w.text(scene), "12A");
    EXPECT_EQ(frmProdSingle().txtField(P::kComment).Text(), "Lens flare");
    frmProdSingle().UnloadForm();
}

// What is typed into Descript reaches the unit's window 23 upper-cased, one byte per character in Windows-1252:
// the characters that code page has beyond Latin-1 by their own codes, not as "?".
TEST_F(ProductionWindowTest, DescriptionReachesTheUnitInTheAnsiCodePage) {
    OnScreen screen;
    WindowDriver w(Open());
    unit.clearCommands();
    const auto lastSent = [this] {
        QByteArray last;
        for (const UnitEmulator::Command& c : unit.commands())
            if (c.addr == 2 && c.cmd == 0x28 && c.data.startsWith(char(23))) last = c.data;
        return last.toHex(' ').toUpper().toStdString();
    };
    w.click(QStringLiteral("txtField_%1").arg(P::kDescription))
        .type(QString::fromUtf16(u"a\u20ACb \u00E9 \u0153\u2030\u201E"));
    const std::string expected = "17 41 80 42 20 C9 20 8C 89 84"; // A€B É Œ‰„
    PumpUntil([&] { return lastSent() == expected; });
    EXPECT_EQ(lastSent(), expected);
    frmProdSingle().UnloadForm();
}

TEST_F(ProductionWindowTest, MosDisablesTheTracksAndKeepsThem) {
    Store("Audio Tracks", "13");
    P& w = Open();
    EXPECT_EQ(w.chkATrack(1).Value(), 1);
    EXPECT_EQ(w.chkATrack(2).Value(), 0);
    Type(w.txtField(P::kSoundRoll), "mos");
    EXPECT_EQ(w.txtField(P::kSoundRoll).Text(), "MOS");
    for (int t = 1; t <= 4; ++t) {
        EXPECT_FALSE(w.chkATrack(t).Enabled());
        EXPECT_EQ(w.chkATrack(t).Value(), 0);
    }
    w.UnloadForm();
    EXPECT_EQ(Stored("Audio Tracks").toString(), "13");
    EXPECT_EQ(Stored("Sound Roll").toString(), "MOS");
    // Reopened on MOS the tracks stay off; another sound roll gives them back.
    Open();
    EXPECT_FALSE(w.chkATrack(1).Enabled());
    Type(w.txtField(P::kSoundRoll), "S2");
    EXPECT_EQ(w.chkATrack(1).Value(), 1);
    EXPECT_EQ(w.chkATrack(3).Value(), 1);
    EXPECT_EQ(w.chkATrack(2).Value(), 0);
    EXPECT_TRUE(w.chkATrack(2).Enabled());
}

TEST_F(ProductionWindowTest, CommentIsNotKeptAndLongValuesAreCut) {
    P& w = Open();
    Type(w.txtField(P::kComment), "Lens flare");
    // A value from a peer or the unit longer than its box and column is cut, so the save holds.
    w.txtField(P::kCameraRoll).SetText("a123456789");
    EXPECT_EQ(w.txtField(P::kCameraRoll).Text(), "A1234567");
    w.UnloadForm();
    EXPECT_EQ(Stored("Camera Roll").toString(), "A1234567");
    EXPECT_EQ(Open().txtField(P::kComment).Text(), "");
}

TEST_F(ProductionWindowTest, ValuesFromTheUnitAreNotSentBack) {
    P& w = Open();
    Windows();
    w.FromUnit[P::kScene] = true;
    w.txtField(P::kScene).SetText("sc1");
    EXPECT_EQ(w.txtField(P::kScene).Text(), "SC1");
    // Only the Take that the new scene reset goes out; the scene itself came from the unit.
    EXPECT_FALSE(Windows().contains("9:SC1"));
    EXPECT_FALSE(w.FromUnit[P::kScene]);
    Type(w.txtField(P::kScene), "sc2");
    EXPECT_TRUE(Windows().contains("9:SC2"));
}

TEST_F(ProductionWindowTest, NoToTheDeviceSwitchSendsNothing) {
    SetDevices("1", "2");
    giCurrentDevice = 1;
    // Opening writes yesterday's date into the empty Date box: the first change that asks.
    prompts.answerMsgDialog("No", "Production Character windows can be updated");
    P& w = Open();
    EXPECT_TRUE(Windows().isEmpty());
    frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).SetValue(controls::tbrPressed);
    prompts.answerMsgDialog("No", "Production Character windows can be updated");
    w.txtField(P::kSlate).SetText("x");
    EXPECT_EQ(w.txtField(P::kSlate).Text(), "X");
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_EQ(frmMDI().Toolbar1.Buttons(MainWindowControls::kCaptureButton).Value(), controls::tbrUnpressed);
}

TEST_F(ProductionWindowTest, UnwritableProjectIsReportedAndNothingLost) {
    gdbProject.Close();
    gdbProject = gwsMain.OpenDatabase(projectPath, false, true);
    P& w = Open();
    Type(w.txtField(P::kScene), "77");
    // The user's close keeps the window and its text.
    prompts.answerMsgDialog("OK", "Error saving production information");
    EXPECT_FALSE(w.UserClose());
    EXPECT_TRUE(gaFormOpen[kFormProdSingle]);
    EXPECT_EQ(w.txtField(P::kScene).Text(), "77");
    // Closing the project unloads it all the same, after one more report.
    prompts.answerMsgDialog("OK", "Error saving production information");
    EXPECT_TRUE(w.UnloadForm());
    EXPECT_FALSE(gaFormOpen[kFormProdSingle]);
}

// A peer on the remote link reads and sets the window's fields while it is open, and only then.
TEST_F(ProductionWindowTest, LoopbackPeerReadsAndSetsTheFields) {
    InstallRemoteHost();
    OlController& control = RemoteLink().control();
    ASSERT_TRUE(ListenOnLoopback(control));
    const auto stop = qScopeGuard([&control] {
        control.Disconnect();
        control.StopListen();
        RemoteLinkHost& host = RemoteLink();
        host.OnStart = nullptr;
        host.OnParameter = nullptr;
        host.OnFinish = nullptr;
        host.OnConnected = nullptr;
        host.OnDisconnected = nullptr;
        gActivateRemoteLink = nullptr;
    });
    Store("Production Date", QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    P& w = Open();
    QTcpSocket peer;
    peer.connectToHost("127.0.0.1", quint16(control.LocalPort()));
    ASSERT_TRUE(PumpUntil([&] { return peer.state() == QAbstractSocket::ConnectedState; }));
    peer.write(RemoteFrame(2, {{0x2104, " c1 "}, {0x2105, "s2"}, {0x2106, "12b"}, {0x2107, "4"}, {0x2108, "sl9"}}));
    ASSERT_TRUE(PumpUntil([&] { return w.txtField(P::kSlate).Text() == "SL9"; }));
    EXPECT_EQ(w.txtField(P::kCameraRoll).Text(), "C1");
    EXPECT_EQ(w.txtField(P::kScene).Text(), "12B");
    EXPECT_EQ(w.txtField(P::kTake).Text(), "4");
    EXPECT_TRUE(Windows().contains("9:12B"));
    peer.write(RemoteFrame(1, {{0x2103, {}}, {0x2104, {}}, {0x2105, {}}, {0x2106, {}}, {0x2107, {}}, {0x2108, {}}}));
    const QByteArray expected = RemoteFrame(
        2, {{0x2103, "12/31/2024"}, {0x2104, "C1"}, {0x2105, "S2"}, {0x2106, "12B"}, {0x2107, "4"}, {0x2108, "SL9"}});
    QByteArray reply;
    PumpUntil([&] {
        reply += peer.readAll();
        return reply.size() >= expected.size();
    });
    EXPECT_EQ(reply, expected);
    // Closed, the window's variables are no longer taken.
    w.UnloadForm();
    peer.write(RemoteFrame(2, {{0x2108, "late"}}) + RemoteFrame(1, {{1, {}}}));
    reply.clear();
    EXPECT_TRUE(PumpUntil([&] {
        reply += peer.readAll();
        return !reply.isEmpty();
    }));
    EXPECT_EQ(w.txtField(P::kSlate).Text(), "");
}

} // namespace
} // namespace strovel::test
