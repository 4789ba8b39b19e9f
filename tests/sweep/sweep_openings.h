#pragma once

// Every way the sweep opens a window: the main window's menu items and toolbar buttons in the states that enable
// them (no project; a project; a daily roll open and a roll chosen in the event log), the prompts asked directly,
// the window each list window's Edit opens, and the paths through other windows to the windows they open.

#include "sweep_world.h"
#include "window_sweep.h"

#include <map>
#include <set>

namespace strovel::controls {
class Menu;
} // namespace strovel::controls

namespace strovel::test {

class SweepOpenings : public SweepWorld {
protected:
    // The states the sweep walks, each in a test of its own: no project; a project; a daily roll open and a roll
    // chosen in the event log; the same with the paths through other windows.
    enum class World { NoProject, Project, DailyRoll, Paths };
    // Makes the state, walks its menu items, toolbar buttons, prompts, list windows' Edit or paths, each opening in
    // the rounds given (a toolbar button, which opens a window a menu item opens too, in its own rounds), and runs
    // them. An item usable in an earlier state is walked there.
    void WalkWorld(WindowSweep& sweep, World world, const std::vector<Round>& rounds,
                   const std::vector<Round>& toolbarRounds);
    // Prints the table, what was not walked and the counts; true when no case failed.
    bool Report(const WindowSweep& sweep);

    // Closings of their own of the windows the menu items and toolbar buttons open, by opening.
    std::map<QString, std::vector<Closing>> closings;
    // Cases of their own of the windows the menu items and paths open, by opening (typing rounds).
    std::map<QString, std::function<void(WindowSweep&, QWidget*, const QString&)>> cases;
    // States of several boxes the refusal search drives windows into besides its own, by opening (refusal rounds).
    std::map<QString, std::vector<RefusalState>> seeds;

private:
    std::vector<controls::Menu*> Items();
    Opening ItemOpening(controls::Menu& item);
    // The opening's closings, cases and seeds of its own.
    void Own(Opening& opening) const;
    // The items the state without a project walks (`typing`: in the rounds that type into boxes).
    std::set<const controls::Menu*> WalkedWithoutAProject(bool typing);
    // The tool tips of the toolbar buttons usable and shown now.
    std::set<QString> ToolbarTips();
    void WalkItems(WindowSweep& sweep, const std::vector<Round>& rounds,
                   const std::function<bool(const controls::Menu&)>& walk);
    void WalkToolbar(WindowSweep& sweep, const std::vector<Round>& rounds, const std::set<QString>& tips);
    // The window each list window's Edit opens on the list's current row (walked in the state that opens the list).
    void WalkListEdits(WindowSweep& sweep, const std::vector<Round>& rounds, World state);
    void WalkPaths(WindowSweep& sweep, const std::vector<Round>& rounds);
    // Whether the table leaves the item out (noted).
    bool Excepted(const QString& name, const QString& shown);

    int walked_ = 0;
    // Every state's items are known (the daily roll's part): the items none of them walks are listed.
    bool allStates_ = false;
    std::set<const controls::Menu*> walkedItems_;
    std::set<QString> walkedButtons_;
    std::map<QString, QString> notWalked_;
};

} // namespace strovel::test
