#pragma once

// The fixture of the operator's steps through the whole program on an X display (tests/on_x11.sh, without and with a
// window manager), one type for every file of the suite (GoogleTest takes one fixture class a suite): real keys and
// clicks through xdotool, from a timer (support/timed_steps.h) so that they go on while a modal window runs its own
// loop, or from an operator thread (operator_steps.h); what each step left is read from the windows (seen:: there),
// the database and the unit.

#include "support/timed_steps.h"
#include "sweep_world.h"

#include <QMdiSubWindow>
#include <QStringList>
#include <QWidget>

namespace strovel::test {

class OperatorOnX11 : public SweepWorld {
public:
    // Starts xdotool with these arguments (when there are any) and returns at once.
    static void Xdo(const QStringList& arguments);
    // xdotool's arguments for a click into the middle of a control of a shown window (none when it is not shown).
    static QStringList ClickOnControl(const QString& window, const QString& control);
    // The frame of a child window of the main window, by its form's name (nullptr when it is not shown).
    static QMdiSubWindow* ChildWindow(const QString& window);
    // A point of a child window's title bar away from its buttons.
    static QPoint TitleBar(QMdiSubWindow* sub);
    // Whether the main window has the keys with no window over it; while it has not, it is made active now and then,
    // so that an attempt starts there whatever the one before left.
    bool MainSettled() const;
};

} // namespace strovel::test
