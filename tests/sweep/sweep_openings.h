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
    // Walks every menu item, toolbar button and prompt in the three states, each opening in the rounds given (a
    // toolbar button, which opens a window a menu item opens too, in its own rounds), then the paths.
    void WalkEverything(WindowSweep& sweep, const std::vector<Round>& rounds, const std::vector<Round>& toolbarRounds);
    // Prints the table, what was not walked and the counts; true when no case failed.
    bool Report(const WindowSweep& sweep);

    // The refusals of the windows the menu items and paths open, by opening (typing rounds).
    std::map<QString, std::vector<Refusal>> refusals;
    // Closings of their own of the windows the menu items and toolbar buttons open, by opening.
    std::map<QString, std::vector<Closing>> closings;
    // Cases of their own of the windows the menu items and paths open, by opening (typing rounds).
    std::map<QString, std::function<void(WindowSweep&, QWidget*, const QString&)>> cases;

private:
    std::vector<controls::Menu*> Items();
    Opening ItemOpening(controls::Menu& item);
    void WalkItems(WindowSweep& sweep, const std::vector<Round>& rounds,
                   const std::function<bool(const controls::Menu&)>& walk);
    void WalkToolbar(WindowSweep& sweep, const std::vector<Round>& rounds, const std::set<QString>& tips);
    // The states the sweep walks in turn.
    enum class World { NoProject, Project, DailyRoll };
    // The window each list window's Edit opens on the list's current row (walked in the state that opens the list).
    void WalkListEdits(WindowSweep& sweep, const std::vector<Round>& rounds, World state);
    void WalkPaths(WindowSweep& sweep, const std::vector<Round>& rounds);
    // Whether the table leaves the item out (noted).
    bool Excepted(const QString& name, const QString& shown);

    int walked_ = 0;
    std::set<const controls::Menu*> walkedItems_;
    std::set<QString> walkedButtons_;
    std::map<QString, QString> notWalked_;
};

} // namespace strovel::test
