/*
 * Looks up the program's windows by name and turns them into xdotool arguments, frames, screen
 * points and a check for the keys, so that a step knows where to act and when.
 */
#include "operator_on_x11.h"

#include "operator_steps.h"
#include "support/x11_keyboard.h"
#include "support/x11_windows.h"
#include "sweep_windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWindow>

namespace strovel::test {

void OperatorOnX11::Xdo(const QStringList& arguments) {
    if (!arguments.isEmpty()) TypeInTurn(arguments);
}

QStringList OperatorOnX11::ClickOnControl(const QString& window, const QString& control) {
    const QWidget* widget = seen::Control(window, control);
    return widget ? ClickOn(widget) : QStringList();
}

QMdiSubWindow* OperatorOnX11::ChildWindow(const QString& window) {
    return qobject_cast<QMdiSubWindow*>(seen::Window(window));
}

QPoint OperatorOnX11::TitleBar(QMdiSubWindow* sub) {
    // The style gives the bar's height for this frame: a frame 300 wide with a bar 30 high gives
    // the point (100, 15).
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
    return sub->mapToGlobal(QPoint(sub->width() / 3, height / 2));
}

bool OperatorOnX11::MainSettled() const {
    QWidget* main = seen::MainWindow();
    if (!main || QApplication::activeModalWidget()) return false;
    if (QApplication::activeWindow() == main && QGuiApplication::focusWindow() == main->windowHandle() &&
        (!OnX11() || InputFocus() == XWindowOf(main)))
        return true;
    // Static, so that all calls share it: polling asks for activation again only after 500 ms have
    // passed.
    static QElapsedTimer asked;
    if (!asked.isValid() || asked.elapsed() > 500) {
        asked.start();
        main->activateWindow();
    }
    return false;
}

} // namespace strovel::test
