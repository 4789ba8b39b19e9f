#include "sweep_windows.h"

#include "key_census.h"
#include "window_places.h"

#include "platform/controls/button_controls.h"
#include "platform/controls/form.h"
#include "platform/controls/text_controls.h"
#include "support/pump_until.h"
#include "support/x11_windows.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <xcb/xcb.h>

#include <algorithm>
#include <optional>
#include <cstdlib>

namespace strovel::test {

bool IsMessageBox(const QWidget* window) {
    if (qobject_cast<const QMessageBox*>(window)) return true;
    return window && window->objectName() == QLatin1String("frmMsgDialog");
}

QString MessageText(const QWidget* window) {
    if (const auto* box = qobject_cast<const QMessageBox*>(window)) return box->text();
    controls::Form* form = FormOf(window);
    controls::Control* label = form ? form->Find(QStringLiteral("lblMessage")) : nullptr;
    return label && label->kind() == controls::Kind::Label ? static_cast<controls::Label*>(label)->Caption()
                                                           : QString();
}

controls::Form* FormOf(const QWidget* window) {
    const QWidget* shown = window;
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(window)) shown = sub->widget();
    if (!shown) return nullptr;
    // The newest of that name: an older one may still be loaded.
    const std::vector<controls::Form*>& forms = controls::LoadedForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if ((*it)->Name() == shown->objectName() && (*it)->Visible()) return *it;
    return nullptr;
}

QWidget* Shown(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) return sub->widget();
    return window;
}

bool Gone(const QPointer<QWidget>& window) {
    return !window || !window->isVisible();
}

bool Contains(const std::vector<QPointer<QWidget>>& windows, const QWidget* window) {
    return std::any_of(windows.begin(), windows.end(), [window](const QPointer<QWidget>& p) { return p == window; });
}

QRect OnScreen(const QWidget* widget) {
    if (widget->isWindow()) return widget->frameGeometry();
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

QPoint CloseBox(QMdiSubWindow* sub) {
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = sub->windowFlags();
    option.titleBarState = int(sub->windowState());
    option.text = sub->windowTitle();
    const int border = sub->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &option, sub) ? 0 : 4;
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
    option.rect = QRect(border, border, sub->width() - 2 * border, height - border);
    const QRect box =
        sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, sub);
    return sub->mapToGlobal(box.center());
}

std::vector<QWidget*> ShownWindows() {
    std::vector<QWidget*> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->testAttribute(Qt::WA_DontShowOnScreen)) continue;
        const Qt::WindowType type = top->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
        shown.push_back(top);
        if (auto* area = top->findChild<QMdiArea*>())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->isVisible()) shown.push_back(sub);
    }
    return shown;
}

QWidget* ShownWindow(const QString& name) {
    for (QWidget* w : ShownWindows())
        if (WindowName(w) == name) return w;
    return nullptr;
}

QWidget* ControlOf(const QString& window, const QString& control) {
    QWidget* w = ShownWindow(window);
    return w ? Shown(w)->findChild<QWidget*>(control) : nullptr;
}

QStringList ClickAt(QPoint at) {
    // Without --sync, which waits for a move that never comes when the pointer is there already.
    return {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"};
}

namespace {

// Where a window's corner stands on the root window; `frame`: its window manager's frame rather than the window.
std::optional<QPoint> OnRoot(const QWidget* window, bool frame) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const XWindow id = XWindowOf(window);
    if (!x11 || !id) return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr);
    const xcb_window_t parent = tree && tree->parent != tree->root ? tree->parent : XCB_NONE;
    const xcb_window_t root = tree ? tree->root : XCB_NONE;
    free(tree);
    const xcb_window_t from = frame ? parent : id;
    if (!from || !root) return std::nullopt;
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, from, root, 0, 0), nullptr);
    std::optional<QPoint> place;
    if (at) place = QPoint(at->dst_x, at->dst_y);
    free(at);
    return place;
}

} // namespace

std::optional<QPoint> FrameOnScreen(const QWidget* window) {
    return OnRoot(window, true);
}

std::optional<QPoint> InsideOnScreen(const QWidget* window) {
    return OnRoot(window, false);
}

QStringList ClickOn(const QWidget* widget) {
    // Where a window manager has just framed or moved the window, the click waits until the program knows its place,
    // and where the window was just shown, until it stands where its form put it (a window manager may frame it
    // where it was mapped first and move the frame there after) or where the window system rightly keeps it.
    const QWidget* window = widget->window();
    const WindowPlaces* places = WindowPlaces::Current();
    PumpUntil([window, places] {
        return (!WindowManaged() || FrameOnScreen(window)) && PlacedAsShown(window) &&
               (!places || places->StandsRight(window));
    });
    return ClickAt(widget->mapToGlobal(widget->rect().center()));
}

QStringList ClickOnCloseBox(QMdiSubWindow* sub) {
    const QPoint box = CloseBox(sub);
    return QStringList{"mousemove", QString::number(box.x() - 40), QString::number(box.y() + 40), "sleep", "0.05"} +
           ClickAt(box);
}

QWidget* FocusAfterEdit(QWidget* control) {
    controls::Form* form = FormOf(WindowOf(control));
    if (!form || control->objectName() != QLatin1String("btnEdit")) return control;
    for (controls::Control* c : form->Controls())
        if (c->kind() == controls::Kind::Grid)
            if (QWidget* grid = Shown(WindowOf(control))->findChild<QWidget*>(c->objectName())) return grid;
    return control;
}

QString ClosingOf(const QWidget* window) {
    if (IsMessageBox(window)) return QStringLiteral("Return");
    if (qobject_cast<const QMdiSubWindow*>(window)) return QStringLiteral("its close box");
    const controls::Form* form = FormOf(window);
    if (!form || form->CancelButton()) return QStringLiteral("Escape");
    // A window with no Cancel closes by Alt+F4, as its close box does (the window manager's key, the program's
    // without one).
    return QStringLiteral("alt+F4");
}

void CloseWindow(QWidget* window, bool accept) {
    if (!qEnvironmentVariableIsEmpty("STROVEL_SWEEP_TRACE"))
        qInfo("sweep: closing %s%s", qPrintable(WindowName(window)), accept ? " by its OK" : "");
    // Posted: a Cancel may ask first, and its question runs its own loop, which must not run inside a step.
    QTimer::singleShot(0, window, [window, accept] {
        if (!window->isVisible()) return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
            if (controls::Form* form = FormOf(sub)) form->UserClose();
            if (sub->isVisible()) sub->close();
            return;
        }
        controls::Form* form = FormOf(window);
        // A question is answered No where it offers it: nothing the sweep typed is kept.
        if (form && IsMessageBox(window) && !accept)
            for (controls::Control* c : form->Controls())
                if (c->kind() == controls::Kind::CommandButton && c->Visible() &&
                    static_cast<controls::CommandButton*>(c)->Caption() == QLatin1String("No")) {
                    static_cast<controls::CommandButton*>(c)->UserClick();
                    return;
                }
        if (form && form->ShownModal()) {
            if (!(accept ? form->PressEnter() : form->PressEscape())) form->Hide();
        } else if (form) {
            form->UserClose();
        } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
            dialog->reject();
        } else {
            window->close();
        }
    });
}

} // namespace strovel::test
