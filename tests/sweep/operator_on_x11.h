#pragma once

// An operator's steps through the whole program on an X display (tests/on_x11.sh, without and with a window
// manager): real keys and clicks through xdotool, from a timer (support/timed_steps.h) so that they go on while a
// modal window runs its own loop; what each step left is read from the windows, the database and the unit.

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
    // The widget of a control of a shown window, by the window's (form's) name and the control's.
    static QWidget* Control(const QString& window, const QString& control);
    // xdotool's arguments for a click into the middle of a control of a shown window (none when it is not shown).
    static QStringList ClickOnControl(const QString& window, const QString& control);
    // The frame of a child window of the main window, by its form's name (nullptr when it is not shown).
    static QMdiSubWindow* ChildWindow(const QString& window);
    // The child window the main window has active, by its form's name ("" for none).
    static QString ActiveChildWindow();
    // The name of the control that has the focus, with its window's: "frmCDL.txtField_2".
    static QString FocusName();
    // A point of a child window's title bar away from its buttons.
    static QPoint TitleBar(QMdiSubWindow* sub);
    // Whether the main window has the keys with no window over it; while it has not, it is made active now and then,
    // so that an attempt starts there whatever the one before left.
    bool MainSettled() const;
};

} // namespace strovel::test
