// Every window that a menu item, toolbar button or key of the main window opens, and every kind of prompt, on an X
// display without and with a window manager (tests/on_x11.sh): keys typed at once as it opens all reach it, and it is
// in front, active and has the X focus; keys typed at once after the key that closes it reach the window below.
// The windows are read from the main window's menus and toolbar; the table below names only those not walked.
#include "platform/controls/controls.h"
#include "platform/prompts.h"
#include "shell/main_window_controls.h"
#include "support/x11_windows.h"
#include "sweep_world.h"
#include "window_sweep.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

// Menu items and toolbar buttons (by tool tip) the sweep does not walk, and why.
const std::map<QString, const char*> kNotWalked = {
    {"mnuFileCloseProject", "closes the project the sweep works in; opens no window"},
    {"Close Project", "closes the project the sweep works in; opens no window"},
    {"mnuFileExit", "ends the program"},
    {"mnuFileProject", "opens a recent project in place of the sweep's; opens no window"},
    {"mnuViewStatusBar", "a toggle: shows or hides the status bar; opens no window"},
    {"mnuViewTimeBar", "a toggle: shows or hides the time bar; opens no window"},
    {"mnuToolsSaveDesktopOnExit", "a toggle of a setting; opens no window"},
    {"mnuToolsSaveCurrentDesktop", "stores the open windows' places; opens no window"},
    {"mnuToolsCapture", "switches capture mode on; opens no window of its own"},
    {"Capture", "switches capture mode on; opens no window of its own"},
    {"mnuToolsLoadFilm", "sends Load Film to the standing telecine; opens no window"},
    {"Load Film", "sends Load Film to the standing telecine; opens no window"},
    {"mnuToolsGrabKK", "sends a KeyKode grab to the unit; opens no window"},
    {"mnuToolsCharOn", "a toggle: the unit's character windows; opens no window"},
    {"Character Windows", "a toggle: the unit's character windows; opens no window"},
    {"mnuToolsCmd", "starts a terminal, a program of its own"},
    {"mnuToolsRemote", "starts listening for the remote control; opens no window"},
    {"mnuWindowCascade", "arranges the child windows; opens none"},
    {"mnuWindowTileHorizontal", "arranges the child windows; opens none"},
    {"mnuWindowTileVertical", "arranges the child windows; opens none"},
};

// Each window is opened and closed three times: the keys typed at once 1 and 20 ms apart as it opens; the key
// after the closing one 1, 20 and 100 ms after it.
const std::vector<std::pair<int, int>> kDelays = {{1, 1}, {20, 20}, {1, 100}};
// A toolbar button opens a window a menu item opens too: once, the other way in.
const std::vector<std::pair<int, int>> kToolbarDelays = {{1, 1}};

// A shortcut as xdotool names its keys ("Ctrl+A" -> "ctrl+a").
QString XdotoolKey(const QString& shortcut) {
    QStringList parts = QKeySequence(shortcut).toString(QKeySequence::PortableText).split('+');
    for (QString& part : parts)
        if (part.size() == 1 || part == "Ctrl" || part == "Shift" || part == "Alt") part = part.toLower();
    return parts.join('+');
}

class WindowSweepTest : public SweepWorld {
protected:
    // The main window's menu items that are shown, enabled and act (no submenu, no separator), in menu order.
    std::vector<Menu*> Items() {
        MainWindowControls& w = frmMDI();
        std::vector<Menu*> items;
        for (Control* c : w.Controls()) {
            if (c->kind() != Kind::Menu) continue;
            auto* item = static_cast<Menu*>(c);
            bool hasItems = false;
            for (const Control* child : w.ChildrenOf(item))
                hasItems = hasItems || child->kind() == Kind::Menu;
            if (hasItems || item->IsSeparator()) continue;
            items.push_back(item);
        }
        return items;
    }
    static bool Shown(const Menu& item) {
        for (const Control* c = &item; c; c = c->Container())
            if (!c->Visible()) return false;
        return true;
    }
    static bool Usable(const Menu& item) {
        for (const Control* c = &item; c; c = c->Container())
            if (!c->Enabled()) return false;
        return Shown(item);
    }

    Opening ItemOpening(Menu& item) {
        Opening opening;
        opening.name = item.objectName();
        if (!item.Shortcut().isEmpty()) {
            opening.way = Opening::Way::Key;
            opening.key = XdotoolKey(item.Shortcut());
            return opening;
        }
        opening.way = Opening::Way::Menu;
        QWidget* main = MainWindow();
        opening.action = main->findChild<QAction*>(item.objectName());
        const Control* top = &item;
        while (top->Container())
            top = top->Container();
        opening.menu = main->findChild<QMenu*>(top->objectName() + "_menu");
        return opening;
    }

    // Walks the items that `walk` takes (it notes why it leaves one).
    void WalkItems(WindowSweep& sweep, const std::function<bool(const Menu&)>& walk) {
        for (Menu* item : Items()) {
            if (!walk(*item)) continue;
            ++walked;
            walkedItems.insert(item);
            sweep.Walk(ItemOpening(*item), kDelays);
        }
    }
    // Whether the table leaves the item out (noted).
    bool Excepted(const QString& name, const QString& shown) {
        const auto it = kNotWalked.find(name);
        if (it == kNotWalked.end()) return false;
        notWalked[shown] = it->second;
        return true;
    }

    int walked = 0;
    std::set<const Menu*> walkedItems;
    std::map<QString, QString> notWalked;
};

TEST_F(WindowSweepTest, DISABLED_EveryWindowTakesTheKeysTypedAsItOpensAndGivesThemBackAsItCloses) {
    if (const std::string why = WhyNoTyping(); !why.empty()) GTEST_SKIP() << why;
    MainWindowControls& w = frmMDI();
    WindowSweep sweep(MainWindow());

    // Without a project: the items that a project disables (the program's own rule, read by switching it).
    std::map<const Menu*, bool> withProject;
    w.EnableProjectMenus(true);
    for (Menu* item : Items())
        withProject[item] = Usable(*item);
    w.EnableProjectMenus(false);
    const auto excepted = [this](const Menu& item) { return Excepted(item.Name(), item.objectName()); };
    WalkItems(sweep, [&](const Menu& item) { return Usable(item) && !withProject[&item] && !excepted(item); });
    EXPECT_TRUE(sweep.Run(240000)) << "the sweep without a project ran over its bound";

    // With a project open: every other item, each toolbar button and the prompts asked directly.
    OpenProject();
    WalkItems(sweep, [&](const Menu& item) {
        return Usable(item) && !excepted(item);
    });
    auto* toolbar = MainWindow()->findChild<QToolBar*>(w.Toolbar1.objectName());
    for (int i = 1; toolbar && i <= w.Toolbar1.ButtonCount(); ++i) {
        const ToolbarButton& button = w.Toolbar1.Buttons(i);
        const QString tip = button.ToolTipText();
        if (tip.isEmpty() || button.Style() == tbrSeparator || button.Style() == tbrPlaceholder) continue;
        if (Excepted(tip, "toolbar " + tip)) continue;
        if (!button.Enabled() || !button.Visible()) {
            notWalked["toolbar " + tip] = "disabled";
            continue;
        }
        Opening opening;
        opening.way = Opening::Way::Toolbar;
        opening.name = "toolbar " + tip;
        opening.action = toolbar->findChild<QAction*>(w.Toolbar1.objectName() + "_button" + QString::number(i));
        // A button the main window's width leaves in the toolbar's overflow is reached through its menu item.
        if (QWidget* shown = opening.action ? toolbar->widgetForAction(opening.action) : nullptr;
            shown && !shown->isVisible()) {
            notWalked["toolbar " + tip] = "in the toolbar's overflow at this width; its menu item is walked";
            continue;
        }
        ++walked;
        sweep.Walk(opening, kToolbarDelays);
    }
    const std::pair<const char*, std::function<void()>> prompts[] = {
        {"message box", [] { Prompts().messageBox("A message asked over the main window.", vbOKOnly, QString()); }},
        {"input box", [] { Prompts().inputBox("A question asked over the main window.", "Sweep", QString()); }},
        {"folder dialog", [] { Prompts().folderDialog("A folder asked over the main window", QString()); }},
        {"colour dialog", [] { Prompts().colorDialog(0x00FF00, "A colour asked over the main window"); }},
    };
    for (const auto& [kind, ask] : prompts) {
        Opening opening;
        opening.way = Opening::Way::Prompt;
        opening.name = kind;
        opening.ask = ask;
        ++walked;
        sweep.Walk(opening, kDelays);
    }
    EXPECT_TRUE(sweep.Run(240000)) << "the sweep with a project ran over its bound";

    int failed = 0;
    std::map<QString, QString> closings;
    for (const SweepRow& row : sweep.Rows()) {
        if (!row.faults.isEmpty()) ++failed;
        if (row.kase.startsWith("closed by ") && !row.kase.contains("Escape") && !row.kase.contains("Return"))
            closings[row.window] = row.kase.mid(10, row.kase.indexOf(',') - 10);
    }
    // The items left in both states: hidden or disabled with a project and without.
    for (Menu* item : Items())
        if (!walkedItems.count(item) && !notWalked.count(item->objectName()))
            notWalked[item->objectName()] = Shown(*item) ? "disabled" : "not shown";
    QStringList left;
    for (const auto& [name, why] : notWalked)
        left << name + ": " + why;
    QStringList otherwise;
    for (const auto& [window, closing] : closings)
        otherwise << window + ": " + closing;
    std::cout << "\n"
              << sweep.Table().toStdString() << "\n\nWalked " << walked << " openings; " << sweep.Rows().size()
              << " cases, " << failed << " failed.\nNot walked:\n  " << left.join("\n  ").toStdString()
              << "\nClosed otherwise than by Escape (no Cancel) or Return (message boxes):\n  "
              << otherwise.join("\n  ").toStdString() << "\n"
              << std::endl;
    EXPECT_EQ(failed, 0) << "see the table above";
}

} // namespace
