#include <QTimer>
#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "foundation/frmmsgdialog.h"
#include "foundation/log_fixture.h"
#include "foundation/msgdialog.h"
#include "platform/controls/controls.h"
#include "platform/controls/view.h"
#include "platform/error.h"
#include "support/scoped_value.h"
#include "support/scripted_prompts.h"
#include "support/window_driver.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>

using namespace strovel;
using test::ScriptedPrompts;

namespace {

// A label one line (195 twips) high at any width: the short message of the examples.
int OneLine(int) {
    return 195;
}

// Presses button `index` of the message dialog, ticking its check box first when asked.
std::function<int(ModalWindow&)> Press(int index, bool tick = false) {
    return [index, tick](ModalWindow& window) {
        auto& dialog = static_cast<frmMsgDialog&>(window);
        if (tick) {
            EXPECT_TRUE(dialog.chkLastTime.UserClick());
        }
        EXPECT_TRUE(dialog.btn(index).UserClick());
        return 0;
    };
}

using MsgDialogTest = test::LogTest;

} // namespace

TEST(MsgDialogLayout, FollowsTheFlags) {
    struct Case {
        int flags;
        QStringList captions;
        int icon, defaultButton, labelLeft, width;
    } cases[] = {
        {0, {"OK"}, 0, 1, 240, 2480},
        {36, {"Yes", "No"}, 32, 1, 1200, 2705},
        {289, {"OK", "Cancel"}, 32, 2, 1200, 2705},
        {3 + 48 + 512, {"Yes", "No", "Cancel"}, 48, 3, 1200, 3780},
        {2 + 768, {"Abort", "Retry", "Ignore"}, 0, 4, 240, 3780},
        {5 + 80, {"Retry", "Cancel"}, 0, 1, 240, 2705},
        {4 + 4096 + 16384 + 65536 + 1048576, {"Yes", "No"}, 0, 1, 240, 2705},
    };
    for (const Case& c : cases) {
        const MsgDialogLayout d = LayoutMsgDialog(c.flags, OneLine);
        EXPECT_EQ(d.captions, c.captions) << c.flags;
        EXPECT_EQ(d.icon, c.icon) << c.flags;
        EXPECT_EQ(d.defaultButton, c.defaultButton) << c.flags;
        EXPECT_EQ(d.labelLeft, c.labelLeft) << c.flags;
        EXPECT_GE(d.width, c.width) << c.flags;
        EXPECT_EQ(d.height, 2000) << c.flags;
        EXPECT_EQ(d.buttonTop, 1140) << c.flags;
    }
    const MsgDialogLayout one = LayoutMsgDialog(0, OneLine);
    EXPECT_EQ(one.width, 2480);
    EXPECT_EQ(one.buttonLeft[0], 740);
    const MsgDialogLayout two = LayoutMsgDialog(4, OneLine);
    EXPECT_EQ(two.buttonLeft[0], 2705 / 2 - 1037);
    EXPECT_EQ(two.buttonLeft[1], 1390);
}

TEST(MsgDialogLayout, TallMessagesGrowTheWindowToTheirText) {
    // As high as the label and what stands below it, not twice the label's height.
    const auto tall = [](int) { return 1950; };
    const MsgDialogLayout plain = LayoutMsgDialog(48, tall, 2400);
    EXPECT_EQ(plain.height, 180 + 1950 + 120 + 360 + 500 + 375);
    EXPECT_EQ(plain.buttonTop, plain.height - 860);
    const MsgDialogLayout checked = LayoutMsgDialog(48 + 128, tall, 2400);
    EXPECT_EQ(checked.height, plain.height + 300);
    EXPECT_EQ(checked.buttonTop, checked.height - 860);
    EXPECT_EQ(checked.checkTop, checked.buttonTop - 300);
}

TEST(MsgDialogLayout, ButtonsAndCheckBoxStayBelowTheMessage) {
    // Client tops: the layout's outer heights less the title bar and borders.
    const int titleBar = kMsgDialogLoadedHeight - kMsgDialogClientHeight;
    for (const int labelHeight : {195, 390, 585, 780, 975, 1170, 1560, 1950, 3900})
        for (const int flags : {0, 64 + 128}) {
            const MsgDialogLayout d = LayoutMsgDialog(flags, [labelHeight](int) { return labelHeight; });
            const int labelBottom = d.labelTop + d.labelHeight;
            const int buttonTop = d.buttonTop - titleBar;
            EXPECT_GT(buttonTop, labelBottom) << labelHeight << " " << flags;
            if (d.checkBox) {
                EXPECT_GT(d.checkTop - titleBar, labelBottom) << labelHeight;
                EXPECT_GT(d.checkTop - titleBar, kMsgIconTop + kMsgIconHeight) << labelHeight;
            }
            EXPECT_LE(buttonTop + kMsgButtonHeight, d.height - titleBar) << labelHeight << " " << flags;
        }
}

TEST(MsgDialogLayout, LabelIsAsWideAsItsTextBeforeItGrowsTaller) {
    // A text of `length` twips on one line wraps into as many lines as the width needs.
    const auto text = [](int length) {
        return [length](int width) { return 195 * ((length + width - 1) / std::max(width, 1)); };
    };
    const struct {
        int length;
        QSize screen;
        int lines;
    } cases[] = {
        {6000, kMsgDialogScreen, 1},   // not wrapped early
        {15000, kMsgDialogScreen, 1},  // wider than the old widest label
        {30000, kMsgDialogScreen, 2},  // wider than the screen: as few lines as it allows
        {30000, QSize(9000, 12000), 4}, // a smaller screen
    };
    for (const auto& c : cases) {
        const MsgDialogLayout d = LayoutMsgDialog(0, text(c.length), kMsgDialogLoadedHeight, c.screen);
        EXPECT_EQ(d.labelHeight, 195 * c.lines) << c.length;
        EXPECT_LE(d.width, c.screen.width()) << c.length;
        // The narrowest width of that many lines, to a pixel.
        EXPECT_GE(d.labelWidth * c.lines, c.length) << c.length;
        EXPECT_LT((d.labelWidth - 15) * c.lines, c.length) << c.length;
    }
    // A text taller than the screen: the buttons stay on it.
    const MsgDialogLayout high = LayoutMsgDialog(0, [](int) { return 20000; }, kMsgDialogLoadedHeight);
    EXPECT_LE(high.height, kMsgDialogScreen.height());
}

TEST_F(MsgDialogTest, ScriptedAnswersGiveTheButtonCodes) {
    ScriptedPrompts script;
    script.answerMsgDialog("OK", "Short")
        .answerMsgDialog("No")
        .answerMsgDialog("OK", "Careful", true)
        .answerWindow("frmMsgDialog", Press(1, false))
        .answerWindow("frmMsgDialog",
                      [](ModalWindow& w) {
                          EXPECT_TRUE(static_cast<frmMsgDialog&>(w).PressEnter());
                          return 0;
                      })
        .answerWindow("frmMsgDialog", Press(3));
    EXPECT_EQ(MsgDialog("Short", 0, "Title"), 1);
    EXPECT_EQ(MsgDialog("Sure?", 36), 7);
    EXPECT_EQ(MsgDialog("Careful", 176, "Warning"), 129);
    EXPECT_EQ(MsgDialog("Careful", 176, "Warning"), 1);
    EXPECT_EQ(MsgDialog("Enter", 289), 2); // the second button is the default
    EXPECT_EQ(MsgDialog(42, 2), 5);
    ASSERT_EQ(script.asked().size(), 6u);
    EXPECT_EQ(script.asked()[0].title, "Title");
    EXPECT_EQ(script.asked()[0].text, "Short");
    EXPECT_EQ(script.asked()[1].title, "Strovel"); // the program's name, as its INI file is named
    EXPECT_EQ(script.asked()[5].text, "42");
    EXPECT_FALSE(gbMsgDialogActive);
}

TEST_F(MsgDialogTest, NoDefaultButtonWithFlag768) {
    ScriptedPrompts script;
    script.answerWindow("frmMsgDialog", [](ModalWindow& w) {
        auto& d = static_cast<frmMsgDialog&>(w);
        EXPECT_FALSE(d.chkLastTime.UserClick()); // not shown: cannot be ticked
        EXPECT_FALSE(d.PressEnter());            // the default is the hidden fourth button
        EXPECT_FALSE(d.PressEscape());
        EXPECT_FALSE(d.btn(3).UserClick());
        EXPECT_TRUE(d.btn(2).UserClick());
        return 0;
    });
    EXPECT_EQ(MsgDialog("x", 4 + 768), 7);
}

TEST_F(MsgDialogTest, ASecondDialogReturnsZeroAndReachesTheLog) {
    ScriptedPrompts script;
    int inner = -1;
    script.answerWindow("frmMsgDialog", [&](ModalWindow& w) {
        inner = MsgDialog("From a timer", 0, "Timer");
        static_cast<frmMsgDialog&>(w).btn(1).UserClick();
        return 0;
    });
    EXPECT_EQ(MsgDialog("Outer", 0), 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(logBodies(), QStringList({"M Message not shown (another message open): Timer: From a timer"}));
}

TEST_F(MsgDialogTest, ErrorReporterShowsAndLogsTheErrorText) {
    ScriptedPrompts script;
    script.answerWindow("frmMsgDialog", Press(1)).answerWindow("frmMsgDialog", Press(1));
    ReportError("Error adding client.", "", "frmClient", "SaveClient",
                StrovelError(3022, "The changes were not successful. ADMIN ADMIN", "DAO.Recordset"));
    SetLogLevel(giLOG_DEBUG);
    ReportError(" ", "   ", "frmSecurityDetail", "btnOK_click", StrovelError(6, "Overflow"));
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].title, "Error");
    EXPECT_EQ(script.asked()[0].text,
              "Error adding client.\n\nDAO.Recordset (3022) The changes were not successful.  ADMIN");
    EXPECT_EQ(script.asked()[1].title, "Error");
    EXPECT_EQ(script.asked()[1].text, "Strovel (6) Overflow");
    EXPECT_EQ(logBodies(), QStringList({"E DAO.Recordset (3022) The changes were not successful.  ADMIN",
                                        "E frmSecurityDetail::btnOK_click:Strovel (6) Overflow"}));
}

TEST_F(MsgDialogTest, ErrorReportedDuringADialogOnlyReachesTheLog) {
    ScriptedPrompts script;
    script.answerWindow("frmMsgDialog", [](ModalWindow& w) {
        ReportError("Inner", "", "", "", StrovelError(5, "Invalid procedure call or argument", "admin"));
        static_cast<frmMsgDialog&>(w).btn(1).UserClick();
        return 0;
    });
    EXPECT_EQ(MsgDialog("Outer"), 1);
    const QStringList lines = logBodies();
    EXPECT_EQ(lines, QStringList({"M Message not shown (another message open): Error: Inner  admin (5) Invalid "
                                  "procedure call or argument",
                                  "E admin (5) Invalid procedure call or argument"}));
}

// An error that a control's event handler lets escape is reported once, in a box and as an E line naming the
// window and the control, and the program goes on with its next event.
TEST_F(MsgDialogTest, AnErrorEscapingAnEventHandlerIsReportedAndTheProgramGoesOn) {
    controls::Form form("frmThrows");
    controls::CommandButton btnGo{form, "btnGo"};
    int clicks = 0;
    btnGo.Click = [&] {
        if (++clicks == 1) controls::RaiseControlError(controls::errInvalidIndex, "Toolbar1");
    };
    controls::FormView view(form);
    auto* button = view.find<QAbstractButton>("btnGo");
    ASSERT_NE(button, nullptr);
    ScriptedPrompts script;
    script.answerWindow("frmMsgDialog", Press(1));
    // A click as the event loop delivers it.
    const auto click = [button] {
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        QCoreApplication::processEvents();
    };
    click();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error");
    EXPECT_EQ(script.asked()[0].text, "Unexpected error.\n\nToolbar1 (381) Invalid property array index");
    EXPECT_EQ(logBodies(), QStringList({"E Toolbar1 (381) Invalid property array index"}));
    click();
    EXPECT_EQ(clicks, 2) << "the program went on";
    EXPECT_EQ(script.asked().size(), 1u);
}

TEST(ErrorTextTest, OtherExceptionsReadAsInternalErrors) {
    EXPECT_EQ(ErrorText(std::runtime_error("boom")), "Strovel (51) Internal error: boom");
    EXPECT_EQ(ErrorText(std::bad_alloc()), "Strovel (7) Out of memory");
}

TEST(MsgDialogOnScreen, ShowsAndClosesWithAButton) {
    // The real dialog, offscreen, through the program's window host.
    controls::QtWindowHost host;
    const test::ScopedInstall<controls::WindowHost> installed(controls::CurrentWindowHost, controls::SetWindowHost,
                                                              &host);
    frmMsgDialog dialog("On screen", 4 + 256 + 128, "Screen");
    EXPECT_TRUE(dialog.btn(2).Default());
    QTimer::singleShot(0, [] {
        QWidget* view = QApplication::activeModalWidget();
        ASSERT_NE(view, nullptr);
        auto* check = view->findChild<QAbstractButton*>("chkLastTime");
        ASSERT_NE(check, nullptr);
        check->click();
        view->findChild<QAbstractButton*>("btn_2")->click();
    });
    EXPECT_EQ(dialog.execOnScreen(), 7 + 128);
}

TEST(MsgDialogOnScreen, WindowFitsItsMessage) {
    // Messages of one to six lines in the screen font: the label shows all of its text, and the
    // check box and buttons lie below it inside the window; the check box is clear of the icon too.
    const QString lines[] = {
        "You have an event end pending.  Stop capturing events?",
        "Folder /tmp/strovel/data/Olvane/Strovel3 created to store application data for Strovel",
        "Strovel is assigning default sounds for Capturing events.\r\n\r\nYou can modify these sounds "
        "using the control panel.",
        "Cannot find previous install of Strovel.\r\nProgram is being terminated. \r\n\r\nPlease contact "
        "Olvane Customer Service\r\n\r\n  Phone: +1 800 555 0142\r\n  Email: service@olvane.example",
    };
    for (const QString& message : lines)
        for (const int flags : {0, 64, 48 + 128 + 4, 16 + 128 + 1}) {
            frmMsgDialog dialog(message, flags, "Fit");
            controls::FormView view(dialog, true);
            QWidget* window = view.widget();
            auto* label = view.find<QLabel>("lblMessage");
            auto* button = view.find<QAbstractButton>("btn_1");
            ASSERT_TRUE(label && button);
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << message.toStdString();
            EXPECT_LT(label->geometry().bottom(), button->geometry().top()) << message.toStdString() << flags;
            EXPECT_TRUE(window->rect().contains(button->geometry())) << message.toStdString() << flags;
            if (flags & 128) {
                const QRect check = view.find<QAbstractButton>("chkLastTime")->geometry();
                EXPECT_LT(label->geometry().bottom(), check.top()) << message.toStdString();
                EXPECT_LT(check.bottom(), button->geometry().top()) << message.toStdString();
                for (const char* name : {"CriticalIcon", "ExclamationIcon"}) {
                    if (auto* icon = view.find<QLabel>(name); icon && icon->isVisibleTo(window)) {
                        EXPECT_FALSE(check.intersects(icon->geometry())) << message.toStdString() << flags;
                    }
                }
            }
        }
}

TEST(MsgDialogOnScreen, EachKindShowsItsPicture) {
    // The icon of each kind is a picture (a symbol drawn in the screen font showed as an empty box
    // where the font lacks it); only the one asked for is visible.
    const std::pair<int, const char*> kinds[] = {
        {16, "CriticalIcon"}, {32, "QuestionIcon"}, {48, "ExclamationIcon"}, {64, "InformationIcon"}};
    for (const auto& [flags, name] : kinds) {
        frmMsgDialog dialog("Kind", flags, "Icons");
        controls::FormView view(dialog, true);
        for (const auto& [otherFlags, other] : kinds) {
            auto* icon = view.find<QLabel>(other);
            ASSERT_NE(icon, nullptr) << other;
            EXPECT_EQ(icon->isVisibleTo(view.widget()), otherFlags == flags) << name << " " << other;
            EXPECT_FALSE(icon->pixmap().isNull()) << other;
            EXPECT_TRUE(icon->text().isEmpty()) << other;
        }
    }
}

namespace {

// Shows a message box on the offscreen screen and hands its drawn window to `look` before pressing OK.
void ShowMessage(const QString& text, int flags, const std::function<void(test::WindowDriver&)>& look) {
    ScriptedPrompts script;
    script.answerWindow("frmMsgDialog", [&](ModalWindow& window) {
        return test::DriveModal(window, [&](test::WindowDriver& w) {
            look(w);
            w.click("btn_1");
        });
    });
    MsgDialog(text, flags, "Look");
    EXPECT_EQ(script.unanswered(), 0u);
}

} // namespace

// A message shows its whole text as it stands: "&" as typed, tabbed lines unwrapped, each line on the
// screen, in a box no higher than its text needs.
TEST_F(MsgDialogTest, OnScreenShowsItsWholeTextAsItStands) {
    test::OnScreen screen;
    const QString report = QStringLiteral(
        "CDL Data Validation Error:\r\n\tSlope:   (R):  1       (G):  1       (B):  1       \r\n\tOffset:  (R):  0       "
        "(G):  0       (B):  0       \r\n\tPower:  (R):  1       (G): invalid (B):  1       \r\n\tSaturation  :  1       ");
    const QString messages[] = {
        "Hexadecimal values must begin with '&H'",
        "Are you sure you want to delete the setup R&D Bay?",
        "Duplicate Device Already Defined.",
        report,
        "A newer version of the network unit firmware is available. Do you want to upgrade the unit now?",
    };
    for (const QString& message : messages) {
        SCOPED_TRACE(message.toStdString());
        ShowMessage(message, 48, [&](test::WindowDriver& w) {
            const QString shown = QString(message).replace("\r\n", "\n");
            EXPECT_EQ(w.text("lblMessage"), shown);
            auto* label = static_cast<QLabel*>(w.widget("lblMessage"));
            // Not wrapped: as high at its width as on a line without end.
            const QFontMetrics metrics(label->font());
            const auto height = [&](int width) {
                return metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::TextExpandTabs, shown)
                    .height();
            };
            EXPECT_EQ(height(label->width()), height(100000));
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
            EXPECT_TRUE(w.window()->rect().contains(label->geometry()));
            EXPECT_LE(w.window()->height() - label->height(), controls::TwipsToPixelsY(1460));
            EXPECT_TRUE(QApplication::primaryScreen()->availableGeometry().contains(w.window()->frameGeometry()));
        });
    }
}

// A message box stands centred over the window the operator works in, not over the main window.
TEST_F(MsgDialogTest, OnScreenCentredOverTheActiveWindow) {
    test::OnScreen screen;
    controls::Form wizard("frmWizard", controls::FormKind::Dialog);
    wizard.Move(9000, 6000, 6000, 4500);
    test::WindowDriver under(wizard);
    ASSERT_EQ(QApplication::activeWindow(), under.window());
    const QPoint centre = under.window()->frameGeometry().center();
    ShowMessage("Move the film to the next KeyKode.", 64, [&](test::WindowDriver& w) {
        const QPoint box = w.window()->frameGeometry().center();
        EXPECT_LE((box - centre).manhattanLength(), 4) << box.x() << "," << box.y();
    });
    wizard.UnloadForm();
}
