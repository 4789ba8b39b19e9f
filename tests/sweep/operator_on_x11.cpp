#include "operator_on_x11.h"

#include "key_census.h"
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
    if (!arguments.isEmpty()) QProcess::startDetached(QStringLiteral("xdotool"), arguments);
}

QStringList OperatorOnX11::ClickOnControl(const QString& window, const QString& control) {
    const QWidget* widget = Control(window, control);
    return widget ? ClickOn(widget) : QStringList();
}

QWidget* OperatorOnX11::Control(const QString& window, const QString& control) {
    for (QWidget* w : ShownWindows()) {
        QWidget* shown = Shown(w);
        if (shown && shown->objectName() == window)
            if (auto* found = shown->findChild<QWidget*>(control); found && found->isVisible()) return found;
    }
    return nullptr;
}

QMdiSubWindow* OperatorOnX11::ChildWindow(const QString& window) {
    for (QWidget* w : ShownWindows())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->widget() && sub->widget()->objectName() == window)
            return sub;
    return nullptr;
}

QString OperatorOnX11::ActiveChildWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* area = top->isVisible() ? top->findChild<QMdiArea*>() : nullptr)
            if (QMdiSubWindow* sub = area->activeSubWindow(); sub && sub->widget()) return sub->widget()->objectName();
    return {};
}

QString OperatorOnX11::FocusName() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return QStringLiteral("(none)");
    return WindowName(WindowOf(focus)) + "." + ControlName(focus);
}

QPoint OperatorOnX11::TitleBar(QMdiSubWindow* sub) {
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
    return sub->mapToGlobal(QPoint(sub->width() / 3, height / 2));
}

bool OperatorOnX11::MainSettled() const {
    QWidget* main = MainWindow();
    if (!main || QApplication::activeModalWidget()) return false;
    if (QApplication::activeWindow() == main && QGuiApplication::focusWindow() == main->windowHandle() &&
        (!OnX11() || InputFocus() == XWindowOf(main)))
        return true;
    static QElapsedTimer asked;
    if (!asked.isValid() || asked.elapsed() > 500) {
        asked.start();
        main->activateWindow();
    }
    return false;
}

} // namespace strovel::test
