// The focus sweep (focus_sweep.h) over every window of the layout table in each of its states: offscreen with
// QTest's keys and clicks, and on an X display with the window system's (tests/on_x11.sh runs the disabled cases,
// without and with a window manager).

#include "focus_sweep.h"
#include "layout_cases.h"

#include "configuration/config_download.h"
#include "events/install.h"
#include "foundation/frmmsgdialog.h"
#include "livestatus/live_install.h"
#include "production/frmcdl.h"
#include "production/prod_metadata.h"
#include "shell/frmmdi.h"
#include "shell/main_window_controls.h"
#include "shell/main_window_hooks.h"
#include "shell/window_hooks.h"
#include "support/scoped_value.h"
#include "support/scripted_prompts.h"
#include "support/window_driver.h"
#include "support/x11_windows.h"

#include <QTest>
#include <iostream>
#include <utility>

namespace strovel::test {
namespace {

// The messages a box's own rules show while the sweep types into it (no unit to send a text to, a value refused
// on leaving) are answered with their first button and kept; every other prompt goes on to the script.
class MessagesAnswered : public PromptsPassedOn {
public:
    int messageBox(const QString& text, int flags, const QString& title) override {
        shown << title + ": " + text;
        return PromptsPassedOn::messageBox(text, flags, title);
    }
    int showModal(ModalWindow& window) override {
        auto* dialog = dynamic_cast<frmMsgDialog*>(&window);
        if (!dialog) return PromptsPassedOn::showModal(window);
        shown << window.caption() + ": " + dialog->lblMessage.Caption();
        QString first;
        dialog->btn.ForEach([&first](controls::CommandButton& button) {
            if (first.isEmpty() && button.Visible()) first = button.Caption();
        });
        return PressMsgDialogButton(window, first);
    }

    QStringList shown;
};

// The boxes that no window state an operator meets shows enabled: how every state walked shows them ("hidden", or
// "disabled": greyed) and why; a control array by its name, several boxes of one reason apart by blanks. Read-only
// boxes are walked for their focus.
struct Unreached {
    const char* box;
    const char* shown;
    const char* why;
};
// A box disabled in the states one way of walking makes (it may be walked in another's).
constexpr char kWhileOff[] = "disabled while off";
const Unreached kNotReached[] = {
    {"frmParamDetail.txtDecValue", "hidden", "the value in decimal, kept behind the value box; never shown"},
    {"frmCDL.txtField_0", "hidden", "never loaded: it lies outside the visible part of the saturation frame"},
    {"frmReports.txtReportName", "disabled", "inside a disabled frame: the report definition changes through Browse"},
    {"frmFTPtrsf.txtSysDefFile frmFTPtrsf.txtBinDir frmFTPtrsf.txtBinFile", "disabled",
     "the path changes through its Browse button only"},
    {"frmProject.txtOwner", "disabled", "until a new owner is approved"},
    {"frmKKStatus.txtTCvalid", "hidden", "the film time-code reader reports no valid count"},
    {"frmKKStatus.txtTCAssymetry", "hidden", "the film time-code reader reports no asymmetry"},
    {"frmMDI.pan24 frmMDI.pan30", "hidden", "a status panel: an indicator, shown only while the unit reports it"},
    {"frmMDI.panPull", "disabled", "a status panel: an indicator, greyed while it is off"},
    // Walked offscreen, where a state has the unit report them on; on X11 no state does.
    {"frmMDI.panANCR frmMDI.panDLO frmMDI.panDef frmMDI.panFrame frmMDI.panJam frmMDI.panKK frmMDI.panLRdr "
     "frmMDI.panLock frmMDI.panRes frmMDI.panVGen frmMDI.panVRdr",
     kWhileOff, "a status panel: an indicator, greyed while it is off"},
    // Boxes of the configuration editor that only configurations the layout table's states do not make enable: left to
    // a state of the editor that makes them.
    {"frmConfigDetail.txtVITC1_LineNum1_0 frmConfigDetail.txtVITC1_LineNum2_0 frmConfigDetail.txtVITC2_LineNum1_0 "
     "frmConfigDetail.txtVITC2_LineNum2_0 frmConfigDetail.txtVITC3_LineNum1_0 frmConfigDetail.txtVITC3_LineNum2_0",
     "hidden", "the Encoder's VITC frame: hidden for the Encoder models walked, which have no VITC generator"},
    {"frmConfigDetail.txtVITC1_LineNum2_1", "disabled",
     "the Glimmercast's second VITC line: enabled only with its VITC on and its line numbers apart"},
    {"frmConfigDetail.txtVITC2_LineNum1_1 frmConfigDetail.txtVITC2_LineNum2_1", "disabled",
     "the Glimmercast's second VITC code: enabled only for two codes, its VITC on and its line numbers apart"},
    {"frmConfigDetail.txtVITC3_LineNum1_1 frmConfigDetail.txtVITC3_LineNum2_1", "disabled",
     "the Glimmercast's third VITC code: its line numbers follow the first code's, never typed"},
    {"frmConfigDetail.txtMatteTop_0 frmConfigDetail.txtMatteBot_0", "disabled",
     "the Encoder's matte lines: enabled only for a custom matte aspect"},
    {"frmConfigDetail.txtInkDelay_0", "hidden",
     "shown only when the Encoder's capture map starts an event on an ink mark"},
    {"frmConfigDetail.txtInkAdvance_0", "hidden",
     "shown only when the Encoder's capture map ends an event on an ink mark"},
    {"frmConfigDetail.txtAncLine_1 frmConfigDetail.txtANCLineDel_1", "hidden",
     "the Glimmercast's ANC line: shown only for the models and resolutions with ANC"},
    {"frmConfigDetail.txtConfigName", "hidden",
     "shown only when the editor works on the library of system configurations"},
    {"frmConfigDetail.txtFilterFile", "hidden", "shown only for a custom horizontal or vertical filter"},
    {"frmConfigDetail.txtTCPlayWindow frmConfigDetail.txtTCShuttleWindow", "hidden",
     "the film time-code reader's windows: hidden for the unit pairs walked"},
    {"frmConfigDetail.txtFilmDelay frmConfigDetail.txtVideoDelay", "disabled",
     "enabled only when the configuration overrides its telecine setup"},
};

// The listing of a box that no state reaches, or nullptr. A listing may name several boxes, apart by blanks.
const Unreached* Listed(const QString& box) {
    for (const Unreached& u : kNotReached)
        for (const QString& name : QString::fromLatin1(u.box).split(' '))
            if (box == name || box.startsWith(name + '_')) return &u;
    return nullptr;
}

// The boxes the sweep did not walk, each with its listing ("box (hidden: why)"). A box that no listing explains goes
// to `unexplained`; where a listing is untrue for the window (a box listed that was walked, or that every state walked
// shows otherwise), to `untrue`.
QStringList NotWalkedAsListed(const FocusSweep& sweep, QStringList& unexplained, QStringList& untrue) {
    QStringList notWalked;
    for (const auto& [box, shown] : sweep.NotWalked()) {
        const Unreached* listed = Listed(box);
        if (!listed)
            unexplained << box + " (" + shown + " in every state)";
        else if (shown != QLatin1String(listed->shown) &&
                 !(QLatin1String(listed->shown) == QLatin1String(kWhileOff) && shown == QLatin1String("disabled")))
            untrue << box + " is listed " + listed->shown + ", every state walked shows it " + shown;
        else
            notWalked << box + " (" + shown + ": " + listed->why + ")";
    }
    for (const QString& box : sweep.Walked())
        if (const Unreached* listed = Listed(box); listed && QLatin1String(listed->shown) != QLatin1String(kWhileOff))
            untrue << box + " is listed " + listed->shown + ", and was walked";
    return notWalked;
}

// The commands of the main window's menu items and the child windows they show, as the program installs them, for a
// case's life: the sweep brings a child window back by its menu key as the operator does.
class ProgramCommands {
public:
    ProgramCommands() {
        for (controls::Control* c : frmMDI().Controls())
            if (c->kind() == controls::Kind::Menu) {
                auto* item = static_cast<controls::Menu*>(c);
                clicks_.emplace_back(item, item->Click);
            }
        InstallMainWindowMenus();
        InstallEventLogWindows();
        InstallProductionWindow();
        InstallCDLWindow();
        InstallEncoderStatusWindow();
    }
    ~ProgramCommands() {
        for (auto& [item, click] : clicks_)
            item->Click = click;
    }
    ProgramCommands(const ProgramCommands&) = delete;
    ProgramCommands& operator=(const ProgramCommands&) = delete;

private:
    // What the installs replace, put back when the case ends.
    std::vector<std::pair<controls::Menu*, std::function<void()>>> clicks_;
    ScopedValue<LaterWindow> events_{gEventsWindow, gEventsWindow}, vtRolls_{gVTRollWindow, gVTRollWindow},
        prodSingle_{gProdSingleWindow, gProdSingleWindow}, cdl_{gCDLWindow, gCDLWindow},
        status_{gStatusWindow, gStatusWindow};
    ScopedValue<WindowHook> cleanList_{gCleanEventListWindow, gCleanEventListWindow},
        removeComments_{gRemoveComments, gRemoveComments};
    ScopedValue<std::function<void()>> activateProdSingle_{gfnActivateProdSingle, gfnActivateProdSingle},
        activateCDL_{gfnActivateCDL, gfnActivateCDL};
    ScopedValue<std::function<bool()>> rollChosen_{gVTRollChosen, gVTRollChosen};
};


class FocusSweepTest : public LayoutWorld, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void Sweep(Hands& hands) {
        const LayoutCase& c = GetParam();
        OnScreen screen;
        host = &screen.host();
        const bool mainShown = frmMDI().Visible();
        {
            ProgramCommands commands;
            FocusSweep sweep(hands, screen.host());
            MessagesAnswered messages;
            visit = [&sweep](controls::Form& form, QWidget* window, const QString& state) {
                sweep.Walk(form, window, state);
            };
            c.show(*this);
            visit = nullptr;
            messages.shown.removeDuplicates();
            if (!messages.shown.isEmpty())
                std::cout << c.window << ": messages answered: " << messages.shown.join(" | ").toStdString() << "\n";
            std::cout << c.window << ": " << sweep.Summary().toStdString() << "\n";
            QStringList unexplained, untrue;
            const QStringList notWalked = NotWalkedAsListed(sweep, unexplained, untrue);
            if (!notWalked.isEmpty())
                std::cout << c.window << ": not walked: " << notWalked.join("; ").toStdString() << "\n";
            EXPECT_TRUE(sweep.findings.isEmpty()) << sweep.findings.join("\n").toStdString();
            EXPECT_TRUE(unexplained.isEmpty()) << "boxes no state walked lets the operator into: "
                                               << unexplained.join(", ").toStdString();
            EXPECT_TRUE(untrue.isEmpty()) << "the listing of the boxes no state reaches is untrue here: "
                                          << untrue.join(", ").toStdString();
        }
        frmMDI().SetVisible(mainShown);
        host = nullptr;
    }
};

TEST_P(FocusSweepTest, EveryBoxAndLabel) {
    Sweep(*OffscreenHands());
}

// In every state of every window with two or more command buttons to press: Enter (the main key and the keypad's)
// on a button that has the focus presses that button, the default button or not. The buttons' commands are held
// while the keys are pressed, so that each press is only recorded.
TEST_P(FocusSweepTest, EnterPressesTheFocusedButton) {
    const LayoutCase& c = GetParam();
    OnScreen screen;
    host = &screen.host();
    const bool mainShown = frmMDI().Visible();
    QStringList findings;
    int pressed = 0;
    {
        ProgramCommands commands;
        MessagesAnswered messages;
        visit = [&](controls::Form& form, QWidget* window, const QString& state) {
            std::vector<std::pair<controls::CommandButton*, QWidget*>> buttons;
            for (controls::Control* control : form.Controls())
                if (control->kind() == controls::Kind::CommandButton && control->CanFocus())
                    if (QWidget* w = window->findChild<QWidget*>(control->objectName());
                        w && w->isVisible() && w->isEnabled())
                        buttons.emplace_back(static_cast<controls::CommandButton*>(control), w);
            if (buttons.size() < 2) return;
            std::vector<std::function<void()>> held;
            QString got;
            for (auto& [button, w] : buttons)
                held.push_back(std::exchange(button->Click, [&got, name = button->objectName()] { got = name; }));
            const QString where = form.Name() + (state.isEmpty() ? QString() : " (" + state + ")");
            for (size_t i = 0; i < buttons.size(); ++i) {
                auto& [button, w] = buttons[i];
                const Qt::Key key = i % 2 ? Qt::Key_Enter : Qt::Key_Return;
                try {
                    button->SetFocus();
                } catch (const std::exception&) {
                }
                if (form.ActiveControl() != button || window->focusWidget() != w) {
                    findings << where + ": " + button->objectName() + " did not take the focus";
                    continue;
                }
                got.clear();
                QTest::keyClick(w, key);
                ++pressed;
                if (got != button->objectName())
                    findings << where + ": Enter on " + button->objectName() + " pressed " +
                                    (got.isEmpty() ? QStringLiteral("nothing") : got);
            }
            for (size_t i = 0; i < buttons.size(); ++i)
                buttons[i].first->Click = std::move(held[i]);
        };
        c.show(*this);
        visit = nullptr;
    }
    frmMDI().SetVisible(mainShown);
    host = nullptr;
    std::cout << c.window << ": " << pressed << " buttons pressed by Enter\n";
    EXPECT_TRUE(findings.isEmpty()) << findings.join("\n").toStdString();
}

// Through the window system: tests/on_x11.sh runs it.
TEST_P(FocusSweepTest, DISABLED_OnX11EveryBoxAndLabel) {
    REQUIRE_TYPING();
    std::string whyNot;
    const std::unique_ptr<Hands> hands = X11Hands(whyNot);
    if (!hands) {
        if (X11TestsRequired()) FAIL() << whyNot << " (the X11 tests are required here)";
        GTEST_SKIP() << whyNot;
    }
    Sweep(*hands);
}

INSTANTIATE_TEST_SUITE_P(Windows, FocusSweepTest, ::testing::ValuesIn(LayoutCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.window; });

} // namespace
} // namespace strovel::test
