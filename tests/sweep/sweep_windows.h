#pragma once

// The program's windows as the sweep finds, clicks and closes them.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

class QMdiSubWindow;

namespace strovel::controls {
class Form;
} // namespace strovel::controls

namespace strovel::test {

// A message box: Qt's or the program's.
bool IsMessageBox(const QWidget* window);
// A message box's text.
QString MessageText(const QWidget* window);
// The form of a window (a top-level window or a child window of the main window), by its name, among the loaded forms.
controls::Form* FormOf(const QWidget* window);
// The widget a window shows: a child window's form, else the window itself.
QWidget* Shown(QWidget* window);
bool Gone(const QPointer<QWidget>& window);
bool Contains(const std::vector<QPointer<QWidget>>& windows, const QWidget* window);
// Where a window or widget is on the screen, a window's frame included.
QRect OnScreen(const QWidget* widget);
// The centre of a child window's close box on the screen, where the style draws it in the frame's title bar.
QPoint CloseBox(QMdiSubWindow* sub);

// The program's windows shown now: top-level windows and child windows of the main window.
std::vector<QWidget*> ShownWindows();
// A window of the program shown now, by its name (WindowName); a control of it, by its name.
QWidget* ShownWindow(const QString& name);
QWidget* ControlOf(const QString& window, const QString& control);
// Where a window manager's frame round a top-level window stands on the screen, as the X server has it (none: the
// window is not framed).
std::optional<QPoint> FrameOnScreen(const QWidget* window);
// Where the window's inside stands on the screen, as the X server has it.
std::optional<QPoint> InsideOnScreen(const QWidget* window);
// xdotool's arguments for a click at a point of the screen, and into the middle of a widget: a click on a window just
// shown waits until it stands where its form put it.
QStringList ClickAt(QPoint at);
QStringList ClickOn(const QWidget* widget);
// A click on a child window's close box, the pointer coming to it across the frame as a hand moves it: the frame
// marks the box it is over as the pointer moves, and a jump from outside the main window onto the spot clicked last
// would make the click a double click (the title bar's, which does not close).
QStringList ClickOnCloseBox(QMdiSubWindow* sub);
// Where the focus is once what a control opened has gone: there, unless the control is a list window's Edit, which
// puts the focus on its list once the window it opened has closed or its refusal has gone.
QWidget* FocusAfterEdit(QWidget* control);
// How the sweep closes a window: "Return" (a message box), "its close box" (a child window), "Escape" (a window
// with a Cancel, Qt's dialogs), else Alt+F4, as its close box does ("alt+F4").
QString ClosingOf(const QWidget* window);
// Closes a window soon (posted) as its Cancel does (its OK when `accept`), else as its close box does; a question
// is answered No where it offers it.
void CloseWindow(QWidget* window, bool accept = false);

} // namespace strovel::test
