#include "shell/main_window_view.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSocketNotifier>
#include <QToolBar>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/controls/view.h"
#include "shell/frmmdi.h"
#include "shell/main_window_controls.h"
#include "shell/startup.h"

namespace strovel {

using namespace controls;

namespace {

QPointer<QMdiArea> gMdiArea;

// The status bar follows the window's width on screen also while it is maximised, where the
// window model keeps its normal size.
class StatusBarWidth : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            LayoutStatusBar(frmMDI(), PixelsToTwipsX(static_cast<QWidget*>(watched)->width()));
        return false;
    }
};

// The main window's view additions: the device buttons beside the toolbar's buttons, and the list
// of child windows at the end of the Window menu.
void Decorate(FormView& view) {
    MainWindowControls& w = frmMDI();
    gMdiArea = view.mdiArea();
    // The status panels are narrow: their texts take a smaller font so that none is cut.
    if (QWidget* status = view.find(w.panStatus.objectName())) {
        QFont font = status->font();
        font.setPointSizeF(font.pointSizeF() * 0.8);
        status->setFont(font);
    }
    // The toolbar's pictures at the size its 400-twip band holds, so that the device band beside it
    // has room for both buttons.
    if (auto* bar = view.find<QToolBar>(w.Toolbar1.objectName())) {
        const int side = TwipsToPixelsY(400) - 6;
        bar->setIconSize(QSize(side, side));
    }
    // The device buttons: the second band beside the toolbar.
    if (auto* main = qobject_cast<QMainWindow*>(view.widget())) {
        auto* band = new QToolBar(main);
        band->setObjectName(w.fraDevices.objectName());
        for (int slot = 0; slot < 2; ++slot)
            if (QWidget* button = CreateControlWidget(w.btnDevices(slot), band)) band->addWidget(button);
        main->addToolBar(band);
        main->installEventFilter(new StatusBarWidth(main));
    }
    if (auto* menu = view.find<QMenu>(w.mnuWindow.objectName() + QStringLiteral("_menu"))) {
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
            for (QAction* action : menu->actions())
                if (action->property("childWindow").toBool()) delete action;
            if (!gMdiArea) return;
            const QList<QMdiSubWindow*> windows = gMdiArea->subWindowList();
            if (!windows.isEmpty()) {
                QAction* separator = menu->addSeparator();
                separator->setProperty("childWindow", true);
            }
            int number = 1;
            for (QMdiSubWindow* sub : windows) {
                QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(sub->windowTitle()));
                action->setProperty("childWindow", true);
                action->setCheckable(true);
                action->setChecked(sub == gMdiArea->activeSubWindow());
                QObject::connect(action, &QAction::triggered, sub, [sub] { ActivateChildWindow(sub); });
            }
        });
    }
}

class ProgramWindowHost : public QtWindowHost {
public:
    void ShowModeless(Form& form) override {
        const bool first = !ViewOf(form);
        QtWindowHost::ShowModeless(form);
        if (first && &form == &frmMDI())
            if (FormView* view = ViewOf(form)) Decorate(*view);
    }
};

int gSignalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(gSignalPipe[1], &byte, 1);
}

} // namespace

int MainWindowWidthOnScreen() {
    QWidget* main = gMdiArea ? gMdiArea->window() : nullptr;
    return main ? PixelsToTwipsX(main->width()) : 0;
}

void ArrangeChildWindows(int arrangement) {
    if (!gMdiArea) return;
    const QList<QMdiSubWindow*> windows = gMdiArea->subWindowList();
    if (arrangement == 0 || windows.isEmpty()) {
        CascadeChildWindows(gMdiArea);
        return;
    }
    // Tiled side by side (vertical) or one above the other (horizontal).
    const QRect area = gMdiArea->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = windows[i];
        sub->showNormal();
        if (arrangement == 1)
            sub->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
        else
            sub->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
    }
}

void InstallScreenHost() {
    static ProgramWindowHost host;
    SetWindowHost(&host);
    if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte;
        while (::read(gSignalPipe[0], &byte, 1) > 0) {
        }
        // The session ends: the main window closes as on File > Exit; before it is loaded (a start-up
        // box or the login may be open) the start closes what it has opened.
        if (frmMDI().Loaded())
            frmMDI().UnloadForm(vbAppWindows);
        else
            EndBeforeMainWindow();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace strovel
