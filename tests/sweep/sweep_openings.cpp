/*
 * Turns the program's menu items, toolbar buttons, prompts, list windows' Edit buttons and longer
 * paths into openings and hands them to a WindowSweep. One call of WalkWorld covers one state of
 * the program: it brings the state about, queues or walks its openings with Walk and ends with
 * Run. An opening's name is the key by which its own closings, cases and seeds are found. What was
 * walked and what was left out, with the reason, gathers in members shared by the walks, and
 * Report prints it at the end.
 */
#include "sweep_openings.h"

#include "support/x11_windows.h"

#include "events/frmevents.h"
#include "foundation/settings.h"
#include "platform/controls/controls.h"
#include "platform/prompts.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <iostream>

namespace strovel::test {

using controls::Control;
using controls::Kind;
using controls::Menu;

namespace {

// Menu items and toolbar buttons (by tool tip) the sweep does not walk, and why.
const std::map<QString, const char*> kNotWalked = {
    {"mnuFileCloseProject", "closes the project the sweep works in; opens no window"},
    {"Close Project", "closes the project the sweep works in; opens no window"},
    {"mnuFileCloseDaily", "closes the daily roll the sweep works in; opens no window"},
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
    {"mnuToolsGrabTC", "sends a film time code grab to the reader; opens no window"},
    {"mnuToolsClean", "acts on the event log: walked over it"},
    {"mnuToolsRemoveComments", "acts on the event log: walked over it"},
    {"mnuToolsCharOn", "a toggle: the unit's character windows; opens no window"},
    {"Character Windows", "a toggle: the unit's character windows; opens no window"},
    {"mnuToolsCmd", "starts a terminal, a program of its own"},
    {"mnuToolsTelnet", "starts the unit's terminal tool, a program of its own"},
    {"mnuToolsRemote", "starts listening for the remote control; opens no window"},
    {"mnuWindowCascade", "arranges the child windows; opens none"},
    {"mnuWindowTileHorizontal", "arranges the child windows; opens none"},
    {"mnuWindowTileVertical", "arranges the child windows; opens none"},
};

// Items whose windows' boxes take other values without a project: where boxes are typed into, walked without one
// too.
const std::set<QString> kTypedWithoutAProjectToo = {"mnuEditSetTimeCodes", "mnuToolsChangePassword"};

// Items that open another window once a daily roll is open: walked again then.
const std::set<QString> kWalkedAgainWithADailyRoll = {"mnuProjectProduction"};
// Tool tips handed to a second WalkToolbar as its `tips`, which walks them although they count as
// walked already.
const std::set<QString> kButtonsWalkedAgainWithADailyRoll = {"Production/Daily Roll"};

// A shortcut as xdotool names its keys ("Ctrl+A" -> "ctrl+a").
QString XdotoolKey(const QString& shortcut) {
    // PortableText gives the modifiers their English names whatever the locale. Names of more than
    // one letter stay as they are: "Ctrl+Shift+P" becomes "ctrl+shift+p", but "F4" stays "F4". A
    // capital letter would make xdotool press Shift with it.
    QStringList parts = QKeySequence(shortcut).toString(QKeySequence::PortableText).split('+');
    for (QString& part : parts)
        if (part.size() == 1 || part == "Ctrl" || part == "Shift" || part == "Alt") part = part.toLower();
    return parts.join('+');
}

// An item counts as shown only if each menu that holds it is visible too, so the containers are
// climbed up to the top.
bool Shown(const Menu& item) {
    for (const Control* c = &item; c; c = c->Container())
        if (!c->Visible()) return false;
    return true;
}

// Enabled all the way up as well as shown: an enabled item in a disabled menu cannot be reached by
// the operator.
bool Usable(const Menu& item) {
    for (const Control* c = &item; c; c = c->Container())
        if (!c->Enabled()) return false;
    return Shown(item);
}

// A menu of the menu bar clicked open, and an item of an open menu clicked.
QStringList MenuTitle(QMenuBar* bar, QMenu* menu) {
    // The title's place is in the bar's own coordinates, and the click needs the screen's. Without
    // a bar or a menu the command is empty.
    return bar && menu ? ClickAt(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center())) : QStringList();
}

QStringList MenuItem(QMenu* menu, QAction* item) {
    // The item's place means something only while its menu is open. With the menu closed the click
    // would land on whatever lies there, so no command is given.
    return menu && item && menu->isVisible() ? ClickAt(menu->mapToGlobal(menu->actionGeometry(item).center()))
                                              : QStringList();
}

// Whether a control of a window is on the screen.
bool Ready(const QString& window, const QString& control) {
    const QWidget* w = ControlOf(window, control);
    return w && w->isVisible();
}

// Whether a window of the program is the one in front: the active window, or the main window's active child window.
bool InFront(const QString& name) {
    // A child window of the MDI area is not a top-level window, so it is not what activeWindow()
    // returns. For it two things must hold: its main window is active, and the area has it as its
    // active child.
    QWidget* w = ShownWindow(name);
    if (!w) return false;
    if (const auto* sub = qobject_cast<QMdiSubWindow*>(w))
        return QApplication::activeWindow() == w->window() && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
    return QApplication::activeWindow() == w;
}

// The control is looked up when the step is carried out, so a window opened by an earlier step is
// found. The command is empty if the control is not there.
QStringList Click(const QString& window, const QString& control) {
    const QWidget* w = ControlOf(window, control);
    return w ? ClickOn(w) : QStringList();
}

} // namespace

// The menu items at the ends of the menus, in the order of the form's controls. Items with items
// of their own and separators are left out, as a click on them opens no window. Whether an item
// can be used now is left to the caller.
std::vector<Menu*> SweepOpenings::Items() {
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

// A shortcut is preferred to the menu. An opening by key returns early, with `action` and `menu`
// unset, so a caller must look at `way` before it uses them.
Opening SweepOpenings::ItemOpening(Menu& item) {
    Opening opening;
    opening.name = item.objectName();
    Own(opening);
    if (!item.Shortcut().isEmpty()) {
        opening.way = Opening::Way::Key;
        opening.key = XdotoolKey(item.Shortcut());
        return opening;
    }
    opening.way = Opening::Way::Menu;
    QWidget* main = MainWindow();
    opening.action = main->findChild<QAction*>(item.objectName());
    // Climbs to the menu of the menu bar that holds the item, however deep the item lies. The
    // QMenu is found by that menu's object name with "_menu" after it.
    const Control* top = &item;
    while (top->Container())
        top = top->Container();
    opening.menu = main->findChild<QMenu*>(top->objectName() + "_menu");
    return opening;
}

// `walk` is asked once for each item, and may note a reason in `notWalked_` as it refuses one.
// Accepted items go into `walkedItems_`, by which Report later tells what was left.
void SweepOpenings::WalkItems(WindowSweep& sweep, const std::vector<Round>& rounds,
                              const std::function<bool(const Menu&)>& walk) {
    for (Menu* item : Items()) {
        if (!walk(*item)) continue;
        ++walked_;
        walkedItems_.insert(item);
        sweep.Walk(ItemOpening(*item), rounds);
    }
}

// `name` is looked up in the table, while `shown` is the name the report uses: a button "Capture"
// is noted as "toolbar Capture". The note is a side effect, so callers ask this after their other
// conditions.
bool SweepOpenings::Excepted(const QString& name, const QString& shown) {
    const auto it = kNotWalked.find(name);
    if (it == kNotWalked.end()) return false;
    notWalked_[shown] = it->second;
    return true;
}

// With `tips` empty, the buttons not walked yet are taken; otherwise just those in `tips`, even if
// they were walked before. The buttons are counted from 1.
void SweepOpenings::WalkToolbar(WindowSweep& sweep, const std::vector<Round>& rounds, const std::set<QString>& tips) {
    MainWindowControls& w = frmMDI();
    auto* toolbar = MainWindow()->findChild<QToolBar*>(w.Toolbar1.objectName());
    for (int i = 1; toolbar && i <= w.Toolbar1.ButtonCount(); ++i) {
        const controls::ToolbarButton& button = w.Toolbar1.Buttons(i);
        const QString tip = button.ToolTipText();
        if (tip.isEmpty() || button.Style() == controls::tbrSeparator || button.Style() == controls::tbrPlaceholder)
            continue;
        if (!tips.empty() ? !tips.count(tip) : walkedButtons_.count(tip)) continue;
        if (Excepted(tip, "toolbar " + tip)) continue;
        // The note holds for the present state only. Should a later state enable the button, its
        // walk takes the note out again.
        if (!button.Enabled() || !button.Visible()) {
            notWalked_["toolbar " + tip] = "disabled";
            continue;
        }
        Opening opening;
        opening.way = Opening::Way::Toolbar;
        opening.name = "toolbar " + tip;
        // The toolbar's actions are found by name: the third button's is the toolbar's object name
        // with "_button3" after it.
        opening.action = toolbar->findChild<QAction*>(w.Toolbar1.objectName() + "_button" + QString::number(i));
        // A button the main window's width leaves in the toolbar's overflow is reached through its menu item.
        if (QWidget* shown = opening.action ? toolbar->widgetForAction(opening.action) : nullptr;
            shown && !shown->isVisible()) {
            // Such a button is enabled but has no place on the screen to click. It is not put into
            // `walkedButtons_`, so a later call tries it again.
            notWalked_["toolbar " + tip] = "in the toolbar's overflow at this width; its menu item is walked";
            continue;
        }
        Own(opening);
        // An earlier state may have noted the button as disabled; without this the report would
        // list it as not walked although it was.
        notWalked_.erase("toolbar " + tip);
        walkedButtons_.insert(tip);
        ++walked_;
        sweep.Walk(opening, rounds);
    }
}

// Looks the opening up by its exact name, so `name` must be set before the call. What has no entry
// is left as it was.
void SweepOpenings::Own(Opening& opening) const {
    if (const auto it = closings.find(opening.name); it != closings.end()) opening.closings = it->second;
    if (const auto it = cases.find(opening.name); it != cases.end()) opening.cases = it->second;
    if (const auto it = seeds.find(opening.name); it != seeds.end()) opening.seeds = it->second;
}

// Switches the project menus on and then off to compare the two states, and leaves them off. It
// must therefore run before a project is opened, or the menus would no longer fit the program's
// state.
std::set<const Menu*> SweepOpenings::WalkedWithoutAProject(bool typing) {
    MainWindowControls& w = frmMDI();
    std::map<const Menu*, bool> withProject;
    w.EnableProjectMenus(true);
    for (Menu* item : Items())
        withProject[item] = Usable(*item);
    w.EnableProjectMenus(false);
    // The items that a project disables (the program's own rule, read by switching it), and where boxes are typed
    // into, those whose boxes take other values without a project.
    std::set<const Menu*> walked;
    // An item usable in both states is left to the walk with a project. So "mnuEditSetTimeCodes",
    // if usable in both, is taken here only when `typing` is set.
    for (Menu* item : Items())
        if (Usable(*item) && (!withProject[item] || (typing && kTypedWithoutAProjectToo.count(item->objectName()))) &&
            !kNotWalked.count(item->objectName()))
            walked.insert(item);
    return walked;
}

void SweepOpenings::WalkWorld(WindowSweep& sweep, World world, const std::vector<Round>& rounds,
                              const std::vector<Round>& toolbarRounds) {
    // The first round decides for all of them: a list of rounds is taken to be of one sort. An
    // empty list counts as not typing.
    const bool typing = !rounds.empty() && (rounds.front().typing || rounds.front().refusals);
    const auto excepted = [this](const Menu& item) { return Excepted(item.Name(), item.objectName()); };
    // Worked out in each world, before OpenProject: the walk with a daily roll needs it too, to
    // know what is covered elsewhere.
    const std::set<const Menu*> withoutProject = WalkedWithoutAProject(typing);
    if (world == World::NoProject) {
        WalkItems(sweep, rounds, [&](const Menu& item) { return withoutProject.count(&item) > 0; });
        WalkListEdits(sweep, rounds, World::NoProject);
        EXPECT_TRUE(sweep.Run()) << "the sweep without a project ran over its bound";
        return;
    }

    // With a project open: every other item, each toolbar button and the prompts asked directly.
    OpenProject();
    // Usable is asked first, so the table's reason is noted only for items that could have been
    // walked. The others get "disabled" or "not shown" in Report.
    if (world == World::Project) {
        WalkItems(sweep, rounds, [&](const Menu& item) { return Usable(item) && !excepted(item); });
        WalkToolbar(sweep, toolbarRounds, {});
        // These are asked by a call and not through a menu or a button, so that each kind of
        // prompt is walked whatever windows happen to use it.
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
            ++walked_;
            sweep.Walk(opening, rounds);
        }
        WalkListEdits(sweep, rounds, World::Project);
        EXPECT_TRUE(sweep.Run()) << "the sweep with a project ran over its bound";
        return;
    }
    // What the project's part walks is walked there.
    std::set<const Menu*> walkedBefore = withoutProject;
    // The set is worked out from the menus and not taken from `walkedItems_`, so this world does
    // not depend on the project's walk having run on the same object. It must be read before the
    // daily roll is opened, which enables further items.
    for (Menu* item : Items())
        if (Usable(*item) && !kNotWalked.count(item->objectName())) walkedBefore.insert(item);
    // Read before the daily roll is opened for the same reason: afterwards the buttons it enables
    // would count as walked.
    const std::set<QString> buttonsBefore = ToolbarTips();

    // With a daily roll open and a roll chosen in the event log: the items this enables, and those that open
    // another window now; or the paths through other windows.
    OpenDailyRoll();
    // The paths need the daily roll open but walk no items, so they leave before `allStates_` is
    // set.
    if (world == World::Paths) {
        WalkPaths(sweep, rounds);
        EXPECT_TRUE(sweep.Run()) << "the sweep's paths ran over their bound";
        return;
    }
    // From here on Report may name the items left over: this is the last of the states, and what
    // is not usable in it or before is out of reach.
    allStates_ = true;
    // The daily roll's window asks as it closes whether to close the daily roll too: No (its default, Return) hides
    // the window.
    const Closing dailyRollKept{"its close box, its question answered No (Return)",
                                [](QWidget* w) {
                                    // The window handed in is expected to be the MDI child window,
                                    // whose close box is clicked; Return then takes the question's
                                    // default. For another sort of window the command is empty.
                                    auto* sub = qobject_cast<QMdiSubWindow*>(w);
                                    return sub ? ClickOnCloseBox(sub) + QStringList{"key", "Return"} : QStringList();
                                },
                                true};
    // Set before the walks below, since Own copies the closings into an opening as it is made. An
    // entry the caller had for these two names is replaced.
    closings["mnuProjectProduction"] = {dailyRollKept};
    closings["toolbar Production/Daily Roll"] = {dailyRollKept};
    // What the other worlds cover counts as walked here, or Report would list items disabled by
    // the daily roll or by the project as left out.
    for (const Menu* item : walkedBefore)
        walkedItems_.insert(item);
    // Takes what the daily roll has newly enabled. "mnuProjectProduction" is the exception: it
    // passes even if it was usable before.
    WalkItems(sweep, rounds, [&](const Menu& item) {
        return Usable(item) && !excepted(item) &&
               (!walkedBefore.count(&item) || kWalkedAgainWithADailyRoll.count(item.objectName()));
    });
    // The first call then passes over the buttons that were usable before the daily roll; the
    // second names the button to be walked again, which `walkedButtons_` alone would hold back.
    walkedButtons_ = buttonsBefore;
    WalkToolbar(sweep, toolbarRounds, {});
    WalkToolbar(sweep, toolbarRounds, kButtonsWalkedAgainWithADailyRoll);
    WalkListEdits(sweep, rounds, World::DailyRoll);
    EXPECT_TRUE(sweep.Run()) << "the sweep with a daily roll ran over its bound";
}

// The buttons that can be clicked now, by the same tests as WalkToolbar but with nothing walked or
// noted. A button in the overflow is left out, so it does not count as covered.
std::set<QString> SweepOpenings::ToolbarTips() {
    MainWindowControls& w = frmMDI();
    auto* toolbar = MainWindow()->findChild<QToolBar*>(w.Toolbar1.objectName());
    std::set<QString> tips;
    for (int i = 1; toolbar && i <= w.Toolbar1.ButtonCount(); ++i) {
        const controls::ToolbarButton& button = w.Toolbar1.Buttons(i);
        QAction* action = toolbar->findChild<QAction*>(w.Toolbar1.objectName() + "_button" + QString::number(i));
        QWidget* shown = action ? toolbar->widgetForAction(action) : nullptr;
        if (button.Enabled() && button.Visible() && shown && shown->isVisible()) tips.insert(button.ToolTipText());
    }
    return tips;
}

// Makes one path for each list of the given state: the window opened by its menu item's key or by
// the menu, then its Edit clicked.
void SweepOpenings::WalkListEdits(WindowSweep& sweep, const std::vector<Round>& rounds, World state) {
    // The list windows, each in the state whose menu item opens it (the configuration and telecine setup lists only
    // without a project, the daily roll's list with a daily roll open).
    const struct {
        Menu* item;
        const char* list;
        World state;
    } lists[] = {
        {&frmMDI().mnuEditConfigurationList, "frmConfig", World::NoProject},
        {&frmMDI().mnuEditTelecineList, "frmTelecine", World::NoProject},
        {&frmMDI().mnuFileSecurity, "frmSecurity", World::Project},
        {&frmMDI().mnuEditClientList, "frmClient", World::Project},
        {&frmMDI().mnuProjectVTRoll, "frmVTRoll", World::Project},
        {&frmMDI().mnuProjectProduction, "frmProduction", World::DailyRoll},
    };
    QMenuBar* bar = MainWindow()->findChild<QMenuBar*>();
    for (const auto& list : lists) {
        if (list.state != state) continue;
        const Opening open = ItemOpening(*list.item);
        const QString window = QString::fromLatin1(list.list);
        Opening detail;
        detail.way = Opening::Way::Path;
        detail.name = window + " Edit";
        Own(detail);
        // Edit is clicked at its place on the screen, so being visible is not enough: a window in
        // front of the list would take the click.
        const auto ready = [window] { return Ready(window, "btnEdit") && InFront(window); };
        if (open.way == Opening::Way::Key) {
            // The steps keep copies of what they need, since `open` and `window` live for one turn
            // of the loop only.
            detail.path.push_back({list.item->Caption(), [key = open.key] { return QStringList{"key", key}; }, ready});
        } else {
            // The title is one step and the item the next, as the item can be clicked only once
            // the menu is on the screen.
            detail.path.push_back({"its menu", [bar, menu = open.menu] { return MenuTitle(bar, menu); },
                                   [menu = open.menu] { return menu && Viewable(menu); }});
            detail.path.push_back({list.item->Caption(),
                                   [menu = open.menu, action = open.action] { return MenuItem(menu, action); }, ready});
        }
        // The last step has no condition of its own: what it opens is the window to be walked.
        detail.path.push_back({"Edit", [window] { return Click(window, "btnEdit"); }});
        ++walked_;
        sweep.Walk(detail, rounds);
    }
}

void SweepOpenings::WalkPaths(WindowSweep& sweep, const std::vector<Round>& rounds) {
    const bool typing = !rounds.empty() && (rounds.front().typing || rounds.front().refusals);
    // Takes the opening by value, so that Own fills in a copy and the openings built below stay as
    // written.
    const auto walk = [&](Opening opening) {
        Own(opening);
        ++walked_;
        sweep.Walk(opening, rounds);
    };
    const auto key = [](const QString& name) { return [name] { return QStringList{"key", name}; }; };

    // The event editor, from the event log's Edit.
    Opening edit;
    edit.way = Opening::Way::Path;
    edit.name = "frmEventDetail";
    edit.path = {{"the event log", key("ctrl+e"), [] { return Ready("frmEvents", "btnEdit"); }},
                 {"Edit", [] { return Click("frmEvents", "btnEdit"); }}};
    walk(edit);

    // The configuration editor closed by Cancel: the question whether to return to it answered No (it closes) and
    // Yes (it stays).
    Opening config;
    config.way = Opening::Way::Path;
    config.name = "frmConfigDetail";
    config.path = {{"the configuration not sent yet",
                    [] {
                        // A step that only sets a state returns an empty command, as there is
                        // nothing to press or click. It comes before F4 so that the editor opens
                        // with the flag already false.
                        gbProjectConfigSent = false;
                        return QStringList();
                    }},
                   {"Project Configuration", key("F4")}};
    // The last value tells whether the window is gone afterwards. Tab moves from the default Yes
    // to No, and Space presses it; Return alone takes Yes, and the editor stays.
    config.closings = {
        {"Escape, its question answered No (Tab, Space)",
         [](QWidget*) { return QStringList{"key", "Escape", "Tab", "space"}; }, true},
        {"Escape, its question answered Yes (Return)", [](QWidget*) { return QStringList{"key", "Escape", "Return"}; },
         false},
    };
    if (!typing) walk(config);

    // The import window, from File > Import Daily Roll with a file chosen.
    const QString takes = folders.programFile("Projects/takes.txt");
    Opening import;
    import.way = Opening::Way::Path;
    import.name = "frmImport";
    QMenu* file = MainWindow()->findChild<QMenu*>(frmMDI().mnuFile.objectName() + "_menu");
    QAction* importItem = MainWindow()->findChild<QAction*>(frmMDI().mnuFileImportDaily.objectName());
    QMenuBar* bar = MainWindow()->findChild<QMenuBar*>();
    import.path = {{"a file of takes",
                    [takes] {
                        // Written as the path is walked, a heading and two rows: takes 3 and 4 of
                        // scene 12. The file is closed as `f` goes out of scope, before the dialog
                        // that chooses it is opened.
                        QFile f(takes);
                        if (f.open(QIODevice::WriteOnly))
                            f.write("Scene,Take,Camera Roll\r\n12,3,A007\r\n12,4,A007\r\n");
                        return QStringList();
                    }},
                   {"the File menu", [bar, file] { return MenuTitle(bar, file); }, [file] { return file && Viewable(file); }},
                   {"Import Daily Roll...", [file, importItem] { return MenuItem(file, importItem); },
                    [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }},
                   // The file is chosen in the dialog as a state (typed, a name would bring up the dialog's
                   // completer, which takes the Return); Return opens it.
                   {"the file chosen",
                    [takes] {
                        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                            dialog->selectFile(takes);
                        return QStringList();
                    }},
                   {"Open", key("Return")}};
    if (!typing) walk(import);

    // The clean-list window and the removal of comments, from the Tools menu over the event log with its roll chosen.
    QMenu* tools = MainWindow()->findChild<QMenu*>(frmMDI().mnuTools.objectName() + "_menu");
    // The table of items not walked leaves these two to this place: they act on the event log, so
    // it is opened first and the item is then clicked in the Tools menu.
    for (const Menu* item : {&frmMDI().mnuToolsClean, &frmMDI().mnuToolsRemoveComments}) {
        Opening opening;
        opening.way = Opening::Way::Path;
        opening.name = item->objectName() + " over the event log";
        QAction* action = MainWindow()->findChild<QAction*>(item->objectName());
        opening.path = {{"the event log", key("ctrl+e"), [] { return Ready("frmEvents", "btnEdit"); }},
                        {"the Tools menu", [bar, tools] { return MenuTitle(bar, tools); },
                         [tools] { return tools && Viewable(tools); }},
                        {item->Caption(), [tools, action] { return MenuItem(tools, action); }}};
        walk(opening);
    }

    // The report preview, from Report Interface's Display Report, closed by Alt+C, its Close and Alt+F4.
    Opening preview;
    preview.way = Opening::Way::Path;
    preview.name = "ReportPreview";
    const QString definition = QStringLiteral(STROVEL_BUILD_PROGRAM_DIR) + "/reports/events_by_vt_roll.rpt";
    preview.path = {{"a report definition and the Screen tab chosen",
                     [definition] {
                         // Written before the Reports window is opened, so that the settings are
                         // there when it comes up.
                         WriteIni("Reports", "Definition", definition, gsUserIniFile);
                         WriteIni("Reports", "Destination", "0", gsUserIniFile);
                         return QStringList();
                     }},
                    {"the toolbar's Reports",
                     [main = QPointer<QWidget>(MainWindow())] {
                         // The main window is held by a QPointer, so a step carried out after it
                         // is gone gives an empty command. The button is found by its tool tip,
                         // not by its number.
                         auto* toolbar = main ? main->findChild<QToolBar*>(frmMDI().Toolbar1.objectName()) : nullptr;
                         for (QAction* a : toolbar ? toolbar->actions() : QList<QAction*>())
                             if (a->toolTip() == QLatin1String("Reports")) return ClickOn(toolbar->widgetForAction(a));
                         return QStringList();
                     },
                     // In front: the window manager has put it in its place, where the click is aimed.
                     [] { return Ready("frmReports", "btnOK_0") && InFront("frmReports"); }},
                    {"Display Report", [] { return Click("frmReports", "btnOK_0"); }}};
    preview.closings = {
        {"Alt+C", [](QWidget*) { return QStringList{"key", "alt+c"}; }, true},
        {"a click on its Close",
         [](QWidget* w) {
             // Looked for in the window handed in at the time of closing, since the preview does
             // not exist yet when the path is built.
             const QWidget* close = w->findChild<QWidget*>("btnClose");
             return close ? ClickOn(close) : QStringList();
         },
         true},
        {"Alt+F4", [](QWidget*) { return QStringList{"key", "alt+F4"}; }, true},
    };
    if (!typing) walk(preview);
}

// Prints the table and the leftovers and returns true only if no row has a fault. The local
// `closings`, by window, hides the member of the same name.
bool SweepOpenings::Report(const WindowSweep& sweep) {
    int failed = 0;
    std::map<QString, QString> closings;
    for (const SweepRow& row : sweep.Rows()) {
        if (!row.faults.isEmpty()) ++failed;
        // "closed by " is 10 characters long, so "closed by Alt+F4, ..." gives "Alt+F4": what
        // stands between it and the comma. If a window has several such rows, the last one is
        // kept.
        if (row.kase.startsWith("closed by ") && !row.kase.contains("Escape,") && !row.kase.contains("Return,"))
            closings[row.window] = row.kase.mid(10, row.kase.indexOf(',') - 10);
    }
    // With every state seen, the items left in all of them: hidden or disabled.
    for (Menu* item : Items())
        if (allStates_ && !walkedItems_.count(item) && !notWalked_.count(item->objectName()))
            notWalked_[item->objectName()] = Shown(*item) ? "disabled" : "not shown";
    // Both lists come from maps, so they are printed in the order of the names, whatever the order
    // of the walks.
    QStringList left;
    for (const auto& [name, why] : notWalked_)
        left << name + ": " + why;
    QStringList otherwise;
    for (const auto& [window, closing] : closings)
        otherwise << window + ": " + closing;
    std::cout << "\n"
              << sweep.Table().toStdString() << "\n\nWalked " << walked_ << " openings; " << sweep.Rows().size()
              << " cases, " << failed << " failed.\n"
              << sweep.Counts().toStdString() << "\nNot walked:\n  " << left.join("\n  ").toStdString()
              << "\nClosed otherwise than by Escape (no Cancel) or Return (message boxes):\n  "
              << otherwise.join("\n  ").toStdString() << "\n"
              << std::endl;
    return failed == 0;
}

} // namespace strovel::test
