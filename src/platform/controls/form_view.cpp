// The window of a form: its top widget, its controls' widgets, menus and toolbars, and the Qt host.
#include "platform/controls/controls.h"
#include "platform/controls/typed_keys.h"
#include "platform/controls/view.h"
#include "platform/prompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QtWidgets/private/qmdisubwindow_p.h>

#include <algorithm>

namespace strovel::controls {

namespace {

// The window a user moves and sizes: a child window's frame inside the main window's area, else
// the form's own top widget.
QWidget* OuterWindow(QWidget* top) {
    auto* sub = qobject_cast<QMdiSubWindow*>(top->parentWidget());
    return sub ? static_cast<QWidget*>(sub) : top;
}

// The program's window (message boxes aside) that was made active last.
QPointer<QWidget>& LastActiveWindow() {
    static QPointer<QWidget> window;
    return window;
}

// The window's own events: closing asks the form (QueryUnload), Esc and Enter press the cancel and
// default buttons, and moving or sizing reaches the form's place.
class FormFilter : public QObject {
public:
    FormFilter(Form& form, QWidget* top) : QObject(top), form_(&form), guard_(form), top_(top) {
        top->installEventFilter(this);
    }
    bool applying = false;
    bool following = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window's events reach its form while it shows; an unloading window's close goes its own way.
        if (!guard_) return false;
        if (watched != top_) {
            // A child window's frame: the user moves and sizes the window by it.
            if (event->type() == QEvent::Move || event->type() == QEvent::Resize) Placed(event->type());
            // The frame acts on a press by what it marked under the pointer at a move of it, and marks nothing at a
            // move while a move of the window could begin (the pointer come from its title bar after a click there)
            // nor where the pointer came without moving (the window shown under it): the first click on a title bar's
            // button would do nothing. The frame learns what is under the press first.
            if (event->type() == QEvent::MouseButtonPress) {
                auto* frame = static_cast<QWidget*>(watched);
                const auto* press = static_cast<QMouseEvent*>(event);
                QMouseEvent move(QEvent::MouseMove, press->position(), press->globalPosition(), Qt::NoButton,
                                 Qt::NoButton, press->modifiers());
                QApplication::sendEvent(frame, &move);
            }
            return false;
        }
        switch (event->type()) {
        case QEvent::Close: {
            // Keys typed while the window closes (a question it asks answered, what it does after) wait until the
            // closing has run, for the window then in front. A closing the window system asks for (the window
            // manager's close box or close key) runs in the window closing, a child window's in the main window.
            const WindowAsked asked(event->spontaneous() ? top_->window() : nullptr);
            if (form_->Loaded() && !form_->UserClose()) {
                event->ignore();
                return true;
            }
            return false;
        }
        case QEvent::KeyPress: {
            // Keys no control took: Esc presses the cancel button (even when the control left refuses to be
            // left, so Esc always closes), Enter the command button that has the focus, else the default button
            // (Alt+F4 and Ctrl+F4 close windows alike whatever their kind, Application::notify).
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                if (CommandButton* cancel = form_->CancelButton()) PressByKey(*cancel, true);
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                CommandButton* button = FocusedButton();
                if (!button) button = form_->DefaultButton();
                if (!button) return false;
                PressByKey(*button, false);
                return true;
            }
            return false;
        }
        case QEvent::WindowActivate:
            if (IsNewActivation()) form_->UserActivate();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const MouseArgs m = MouseArgsOf(*mouse, mouse->position().toPoint());
            if (event->type() == QEvent::MouseButtonPress)
                form_->UserMouseDown(m.button, m.shift, m.x, m.y);
            else
                form_->UserMouseUp(m.button, m.shift, m.x, m.y);
            return false;
        }
        case QEvent::WindowDeactivate:
            Fire(form_->Deactivate);
            return false;
        case QEvent::WindowStateChange:
            if (!applying) {
                const int state = top_->isMinimized() ? vbMinimized : top_->isMaximized() ? vbMaximized : vbNormal;
                // The normal place is kept while the window is maximised or minimised, and given back after.
                // The window changes its own state and place: the form follows without placing it again.
                following = true;
                if (form_->WindowState() == vbNormal && state != vbNormal)
                    normal_ = QRect(form_->Left(), form_->Top(), form_->Width(), form_->Height());
                else if (form_->WindowState() != vbNormal && state == vbNormal && !normal_.isNull())
                    form_->Move(normal_.x(), normal_.y(), normal_.width(), normal_.height());
                form_->SetWindowState(state);
                following = false;
            }
            return false;
        case QEvent::ParentChange:
            // Put into a child window's frame: a move of the frame does not move the form's widget inside it.
            if (auto* frame = qobject_cast<QMdiSubWindow*>(top_->parentWidget())) frame->installEventFilter(this);
            return false;
        case QEvent::Move:
        case QEvent::Resize:
            Placed(event->type());
            return false;
        default:
            return false;
        }
    }

private:
    // The window is made the active one. That is a new activation when the operator comes to it from another of
    // the program's windows; when a message box, an input box or a file dialog over it closes (or the operator
    // comes back from another program) the window is active again as it was, and Activate does not run. A child
    // window's frame takes the activation of the main window it lies in.
    bool IsNewActivation() {
        if (form_->IsMessageBox()) return true;
        if (top_->isWindow()) {
            activationIsNew_ = LastActiveWindow() != top_;
            LastActiveWindow() = top_;
        }
        return activationIsNew_;
    }
    // Whether the activation the main window was given last was a new one (its children see it after it).
    static inline bool activationIsNew_ = true;

    // The window's command button that has the focus (the focus frame shows it), or nullptr. A control of a child
    // window inside this one (the main window's) is that window's.
    CommandButton* FocusedButton() const {
        QWidget* focus = top_->focusWidget();
        if (!qobject_cast<QAbstractButton*>(focus) || FormWindowOf(focus) != top_) return nullptr;
        Control* control = form_->FindByObjectName(focus->objectName());
        return control && control->kind() == Kind::CommandButton ? static_cast<CommandButton*>(control) : nullptr;
    }

    void PressByKey(CommandButton& button, bool whateverTheFocus) {
        if (QWidget* w = top_->findChild<QWidget*>(button.objectName()))
            PressByWindowKey(button, w, whateverTheFocus);
        else
            button.UserClick();
    }

    // The window's place as the user left it, moved or sized. A maximised window's contents follow its size
    // as a normal window's do (a child window is hidden while its frame maximises); only a normal window's
    // place is its own.
    void Placed(QEvent::Type type) {
        if (applying || !((top_->isVisible() && form_->WindowState() == vbNormal) ||
                          (form_->WindowState() == vbMaximized && type == QEvent::Resize)))
            return;
        const QWidget* outer = OuterWindow(top_);
        // The form follows the place the window reports and does not put it back: the window system may still
        // be reporting places it gave before (one after another while it is busy), and each put back would
        // start that over.
        following = true;
        form_->UserPlaced(PixelsToTwipsX(outer->x()), PixelsToTwipsY(outer->y()), PixelsToTwipsX(outer->width()),
                          PixelsToTwipsY(outer->height()));
        following = false;
    }

    Form* form_;
    ControlGuard<Form> guard_;
    QWidget* top_;
    QRect normal_; // twips
};

// The default look follows the focus as it comes to one of the window's command buttons and leaves it: that button's,
// and the window's default button's (ShowDefaultLook).
class DefaultLooks : public QObject {
public:
    DefaultLooks(Form& form, QWidget* top, const std::map<Control*, QWidget*>& widgets) : QObject(top), form_(form) {
        for (const auto& [control, widget] : widgets)
            if (auto* w = qobject_cast<QPushButton*>(widget); w && control->kind() == Kind::CommandButton) {
                buttons_.push_back({ControlGuard(static_cast<CommandButton&>(*control)), w});
                w->installEventFilter(this);
            }
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const Form* form = form_.get();
        if (!form || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)) return false;
        // A window hides before it deletes its controls: a button losing the focus as it is deleted leaves the
        // looks alone, since the window's other controls may be half gone.
        if (!static_cast<QWidget*>(watched)->isVisible()) return false;
        for (const Button& b : buttons_)
            if (const CommandButton* button = b.control.get();
                button && b.widget && (b.widget == watched || button == form->DefaultButton()))
                ShowDefaultLook(*button, b.widget);
        return false;
    }

private:
    struct Button {
        ControlGuard<CommandButton> control;
        QPointer<QPushButton> widget;
    };
    ControlGuard<Form> form_;
    std::vector<Button> buttons_;
};

// A bar docked in the main window keeps its Top as the original's did: its place below the menu bar (under
// the toolbars above it), followed whenever the bars above it or the window change.
class DockedPlaces : public QObject {
public:
    DockedPlaces(QMainWindow* main, QWidget* central) : QObject(central), main_(main) {
        central->installEventFilter(this);
    }
    void Add(Control& control, QWidget* bar) {
        bars_.push_back({ControlGuard(control), bar});
        bar->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
            Follow();
        return false;
    }

private:
    void Follow() {
        const QMenuBar* menu = main_->menuBar();
        const int below = menu && menu->isVisible() ? menu->geometry().bottom() + 1 : 0;
        for (const Bar& bar : bars_)
            if (Control* control = bar.control.get(); control && bar.widget->isVisible())
                control->SetTop(PixelsToTwipsY(bar.widget->mapTo(main_, QPoint(0, 0)).y() - below));
    }
    struct Bar {
        ControlGuard<Control> control;
        QWidget* widget;
    };
    QMainWindow* main_;
    std::vector<Bar> bars_;
};

bool HasSize(const Control* c) {
    return c->Width() > 0 && c->Height() > 0;
}

bool IsPlaced(Kind kind) {
    return kind != Kind::Timer && kind != Kind::Menu && kind != Kind::Toolbar;
}

QToolBar* ToolbarWidget(Toolbar& toolbar, QWidget* parent) {
    auto* bar = new QToolBar(parent);
    bar->setObjectName(toolbar.objectName());
    BindRefresh(toolbar, bar, [&toolbar, bar] {
        ApplyCommon(toolbar, bar);
        while (bar->actions().size() < toolbar.ButtonCount()) {
            const int index = int(bar->actions().size()) + 1;
            QAction* action = toolbar.Buttons(index).Style() == tbrSeparator ? bar->addSeparator() : bar->addAction("");
            action->setObjectName(toolbar.objectName() + "_button" + QString::number(index));
            QObject::connect(action, &QAction::triggered, bar,
                             AsCommand(toolbar, [&toolbar, index] { toolbar.UserClickButton(index); }));
        }
        for (int i = 1; i <= toolbar.ButtonCount(); ++i) {
            const ToolbarButton& b = toolbar.Buttons(i);
            QAction* action = bar->actions().at(i - 1);
            action->setText(b.Caption().isEmpty() ? b.ToolTipText() : b.Caption());
            action->setToolTip(b.ToolTipText());
            action->setEnabled(b.Enabled());
            action->setVisible(b.Visible());
            action->setCheckable(b.Style() == tbrCheck || b.Style() == tbrButtonGroup);
            action->setChecked(b.Value() == tbrPressed);
            if (!b.Image().isEmpty()) action->setIcon(NamedIcon(b.Image()));
            if (QWidget* button = bar->widgetForAction(action); button && b.Width() > 0)
                button->setFixedWidth(TwipsToPixelsX(b.Width()));
        }
    });
    return bar;
}

} // namespace

FormView::FormView(Form& form, bool asDialog, QWidget* parent) : form_(form) {
    QWidget* client = nullptr;
    if (form.formKind() == FormKind::MdiParent && !asDialog) {
        auto* main = new QMainWindow(parent);
        mdiArea_ = new QMdiArea;
        mdiArea_->setObjectName("mdiArea");
        auto* central = new QWidget;
        auto* column = new QVBoxLayout(central);
        column->setContentsMargins(0, 0, 0, 0);
        auto* docked = new DockedPlaces(main, central);
        // Controls docked at the top, then the MDI area, then those docked at the bottom. The column
        // places them across the window; each keeps its own height.
        const auto dock = [&](int align) {
            for (Control* c : form.ChildrenOf(nullptr))
                if (c->Align() == align && IsPlaced(c->kind()))
                    if (QWidget* w = CreateControlWidget(*c, central)) {
                        widgets_[c] = w;
                        column->addWidget(w);
                        if (c->Height() > 0) w->setFixedHeight(TwipsToPixelsY(c->Height()));
                        docked->Add(*c, w);
                        BuildChildren(c, w);
                    }
        };
        dock(vbAlignTop);
        column->addWidget(mdiArea_, 1);
        dock(vbAlignBottom);
        main->setCentralWidget(central);
        menuBar_ = main->menuBar();
        for (Control* c : form.Controls())
            if (c->kind() == Kind::Toolbar) main->addToolBar(ToolbarWidget(static_cast<Toolbar&>(*c), main));
        top_ = main;
    } else {
        top_ = (asDialog || form.formKind() == FormKind::Dialog) ? new QDialog(parent) : new QWidget(parent);
        client = top_;
        // A window's menu bar stands above its client area, where the controls' coordinates start.
        const auto& all = form.Controls();
        if (std::any_of(all.begin(), all.end(), [](const Control* c) { return c->kind() == Kind::Menu; })) {
            menuBar_ = new QMenuBar(top_);
            menuBar_->setObjectName("menuBar");
            auto* column = new QVBoxLayout(top_);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            column->setMenuBar(menuBar_);
            client = new QWidget(top_);
            client->setObjectName("client");
            column->addWidget(client, 1);
        }
        BuildChildren(nullptr, client);
        // A toolbar sits in its container: first in the container's column, or at its place.
        for (Control* c : form.Controls())
            if (c->kind() == Kind::Toolbar) {
                auto it = widgets_.find(c->Container());
                QWidget* parent = it != widgets_.end() ? it->second : client;
                QToolBar* bar = ToolbarWidget(static_cast<Toolbar&>(*c), parent);
                if (auto* column = qobject_cast<QBoxLayout*>(parent->layout()))
                    column->insertWidget(0, bar);
                else
                    bar->move(TwipsToPixelsX(c->Left()), TwipsToPixelsY(c->Top()));
            }
    }
    top_->setObjectName(form.Name());
    if (menuBar_) BuildMenus();
    ChainTabOrder();
    BindForm();
}

// The Tab key follows the controls' TabIndex (registration order unless a window sets its own).
void FormView::ChainTabOrder() {
    QWidget* previous = nullptr;
    for (Control* c : form_.TabOrder()) {
        const auto it = widgets_.find(c);
        if (it == widgets_.end() || !(it->second->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) QWidget::setTabOrder(previous, it->second);
        previous = it->second;
    }
}

FormView::~FormView() {
    if (top_) delete top_.data();
}

QWidget* FormView::ReleaseWidget() {
    QWidget* top = top_;
    top_ = nullptr;
    // The window outlives this view until it is deleted; it no longer follows its models.
    if (top) UnbindWidgets(top);
    return top;
}

QDialog* FormView::dialog() const {
    return qobject_cast<QDialog*>(top_.data());
}

QWidget* FormView::PageOf(Control* tabStrip, int page) {
    auto* tabs = qobject_cast<QTabWidget*>(widgets_[tabStrip]);
    if (!tabs || page < 0 || page >= tabs->count()) return widgets_[tabStrip];
    return tabs->widget(page);
}

void FormView::BuildChildren(const Control* container, QWidget* into) {
    std::vector<Control*> children;
    for (Control* c : form_.ChildrenOf(container))
        if (IsPlaced(c->kind()) && !(container == nullptr && c->Align() != vbAlignNone && mdiArea_))
            children.push_back(c);
    bool anySize = false;
    for (const Control* c : children)
        anySize = anySize || HasSize(c) || c->kind() == Kind::Line;
    std::vector<Control*> built;
    for (Control* c : children) {
        QWidget* parent = into;
        if (container && container->kind() == Kind::TabStrip)
            parent = PageOf(const_cast<Control*>(container), c->TabPage());
        QWidget* w = CreateControlWidget(*c, parent);
        if (!w) continue;
        widgets_[c] = w;
        built.push_back(c);
        if (anySize && !HasSize(c) && c->kind() != Kind::Line) {
            w->move(TwipsToPixelsX(c->Left()), TwipsToPixelsY(c->Top()));
            w->adjustSize();
        }
    }
    // Nothing placed by twips: the container's rows.
    if (!anySize) LayOutChildren(form_, container, built, widgets_);
    // Children placed by twips in a container that a layout places: it needs their room.
    const Control* own = container ? container : &form_;
    if (anySize && !HasSize(own)) {
        QRect extent;
        for (Control* c : built)
            extent = extent.united(widgets_[c]->geometry());
        into->setMinimumSize(extent.right() + 8, extent.bottom() + 8);
    }
    for (Control* c : built)
        BuildChildren(c, widgets_[c]);
}

void FormView::BuildMenus() {
    std::map<Control*, QMenu*> menus;
    for (Control* c : form_.Controls()) {
        if (c->kind() != Kind::Menu) continue;
        auto& item = static_cast<Menu&>(*c);
        bool hasItems = false;
        for (const Control* child : form_.ChildrenOf(c))
            hasItems = hasItems || child->kind() == Kind::Menu;
        QMenu* parentMenu = item.Container() ? menus[item.Container()] : nullptr;
        QAction* action = nullptr;
        if (hasItems) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(item.Caption()) : menuBar_->addMenu(item.Caption());
            menu->setObjectName(item.objectName() + "_menu");
            menus[c] = menu;
            action = menu->menuAction();
        } else {
            action = parentMenu ? parentMenu->addAction(item.Caption()) : menuBar_->addAction(item.Caption());
            QObject::connect(action, &QAction::triggered, menuBar_, AsCommand(item, [&item] { item.UserClick(); }));
        }
        action->setObjectName(item.objectName());
        QPointer<QAction> guard(action);
        // Menu actions are not widgets: a small watcher keeps them in step.
        auto* holder = new QWidget(menuBar_);
        holder->hide();
        holder->setObjectName(item.objectName() + "_binding");
        BindRefresh(item, holder, [&item, guard] {
            if (!guard) return;
            guard->setText(item.IsSeparator() ? QString() : item.Caption());
            guard->setSeparator(item.IsSeparator());
            guard->setEnabled(item.Enabled());
            guard->setVisible(item.Visible());
            guard->setCheckable(item.Checked());
            guard->setChecked(item.Checked());
            guard->setShortcut(QKeySequence(item.Shortcut()));
        });
    }
}

void FormView::BindForm() {
    auto* filter = new FormFilter(form_, top_);
    new DefaultLooks(form_, top_, widgets_);
    QWidget* top = top_;
    Form& form = form_;
    BindRefresh(form_, top_, [&form, top, filter, this] {
        filter->applying = true;
        top->setWindowTitle(form.Caption());
        top->setEnabled(form.Enabled());
        QWidget* outer = OuterWindow(top);
        outer->setMinimumWidth(TwipsToPixelsX(form.MinWidth()));
        // What the window did itself (maximised, restored) is not done to it again.
        if (!filter->following) {
            // A window's Left and Top are where its frame is, as the window reports its place (x(), y()); its
            // inside lies the frame's edges further in (the window system places a window not yet shown so).
            if (form.Width() > 0 && form.Height() > 0 && form.WindowState() == vbNormal) {
                const QRect place(TwipsToPixelsX(form.Left()), TwipsToPixelsY(form.Top()),
                                  TwipsToPixelsX(form.Width()), TwipsToPixelsY(form.Height()));
                if (outer->isVisible()) {
                    outer->setGeometry(place.translated(outer->geometry().topLeft() - outer->pos()));
                } else {
                    outer->move(place.topLeft());
                    outer->resize(place.size());
                }
            }
            const Qt::WindowStates state = form.WindowState() == vbMinimized   ? Qt::WindowMinimized
                                           : form.WindowState() == vbMaximized ? Qt::WindowMaximized
                                                                               : Qt::WindowNoState;
            // Set only on a change: a child frame restores its remembered size on every state it is given.
            if ((outer->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != state)
                outer->setWindowState(state);
        }
        // The focus follows the model's active control.
        if (Control* active = form.ActiveControl()) {
            auto it = widgets_.find(active);
            if (it != widgets_.end() && !it->second->hasFocus()) it->second->setFocus();
        }
        filter->applying = false;
    });
}

Control* NextInTabOrder(const Form& form, const Control& control) {
    std::vector<Control*> order = form.TabOrder();
    const auto at = std::find(order.begin(), order.end(), &control);
    if (at == order.end())
        return nullptr;
    std::rotate(order.begin(), at, order.end());
    for (auto it = order.begin() + 1; it != order.end(); ++it)
        if ((*it)->CanFocus())
            return *it;
    return nullptr;
}

// --- QtWindowHost ---

QtWindowHost::~QtWindowHost() = default;

FormView* QtWindowHost::ViewOf(const Form& form) const {
    auto it = views_.find(&form);
    return it == views_.end() ? nullptr : it->second.get();
}

namespace {

bool InChildFrame(const QWidget* top) {
    return qobject_cast<const QMdiSubWindow*>(top->parentWidget()) != nullptr;
}

} // namespace

const QWidget* FormWindowOf(const QWidget* widget) {
    while (widget && !widget->isWindow() && !InChildFrame(widget))
        widget = widget->parentWidget();
    return widget;
}

namespace {

// The box the operator left in a child window is the control of it that had the focus last, however the focus came
// there (a click that made the window active too). Qt's frame gives the focus back, as its window is made active again,
// to a control it notes as the window is left, and notes none while one is noted: one noted earlier would win over a
// box clicked into since. The note follows the focus instead.
void NoteBoxLeft(QWidget*, QWidget* now) {
    if (const QWidget* window = FormWindowOf(now); window && InChildFrame(window))
        static_cast<QMdiSubWindowPrivate*>(QObjectPrivate::get(window->parentWidget()))->restoreFocusWidget = now;
}

// A child window's frame leaves the main window's area (its window closed or hidden). The child window that was
// active before it comes to the front, with the box the operator left in it, as the window below the one that goes
// (Qt's area would make none active, or another, while its main window is not the active one, as a question the
// closing asked goes). With none left the focus would stay on the hidden frame or be nowhere, and the keys typed next
// would reach the bare main window: its first control that can take the focus has it then, as when the main window is
// made active.
void TakeChildFrameAway(QMdiSubWindow* frame) {
    QWidget* main = frame->window();
    QMdiArea* area = frame->mdiArea();
    QMdiSubWindow* below = nullptr;
    if (area && area->activeSubWindow() == frame) {
        const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = order.rbegin(); it != order.rend() && !below; ++it)
            if (*it != frame && (*it)->isVisible() && (*it)->widget() && (*it)->widget()->isVisible()) below = *it;
    }
    frame->hide();
    if (below) {
        area->setActiveSubWindow(below);
        return;
    }
    // The frame itself may keep the focus (a click on its title bar gave it) though hidden.
    const QWidget* focus = QApplication::focusWidget();
    if ((focus && focus->isVisible()) || QApplication::activeWindow() != main) return;
    for (QWidget* w = main->nextInFocusChain(); w && w != main; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(main) && w->isEnabled()) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
}

// Puts a child form's window into the main window's area, in a frame of the form's place and size (a form
// placed by coordinates has no size of its own to offer).
void PutIntoArea(QMdiArea* area, const Form& form, QWidget* top) {
    static const QMetaObject::Connection noting = QObject::connect(qApp, &QApplication::focusChanged, &NoteBoxLeft);
    QMdiSubWindow* sub = area->addSubWindow(top);
    // Ctrl+F4 closes the window by the program's own key, on every desktop alike (Application::notify): the frame's
    // Close item would take the desktop's close key (Ctrl+W on some, a menu key of the main window here, or Ctrl+F4 on
    // others) and close the window without holding the keys typed after it.
    if (QMenu* menu = sub->systemMenu())
        for (QAction* action : menu->actions())
            action->setShortcuts({});
    // The frame takes the focus from a click (which makes its window the active one), but it is no stop of the Tab
    // key: Qt's frame that took the focus as Tab went round the window keeps that reason, and each time the window is
    // made active again it moves the focus one control on (or back) from the one the operator left.
    sub->setFocusPolicy(Qt::ClickFocus);
    if (form.Width() > 0 && form.Height() > 0 && form.WindowState() == vbNormal)
        sub->setGeometry(TwipsToPixelsX(form.Left()), TwipsToPixelsY(form.Top()), TwipsToPixelsX(form.Width()),
                         TwipsToPixelsY(form.Height()));
    top->setVisible(form.Visible());
    sub->setVisible(form.Visible());
}

} // namespace

void QtWindowHost::ShowModeless(Form& form) {
    FormView* view = ViewOf(form);
    if (!view) {
        auto made = std::make_unique<FormView>(form);
        view = made.get();
        views_[&form] = std::move(made);
        QWidget* top = view->widget();
        // Visibility follows the model from now on; a child window waits for the main window's area.
        BindRefresh(form, top, [&form, top] {
            auto* frame = qobject_cast<QMdiSubWindow*>(top->parentWidget());
            if (form.formKind() == FormKind::MdiChild && !frame) return;
            top->setVisible(form.Visible());
            // A child window's frame is on the screen while the window is.
            if (frame && form.Visible() && frame->isHidden()) frame->show();
            if (frame && !form.Visible() && !frame->isHidden()) TakeChildFrameAway(frame);
        });
        if (form.formKind() == FormKind::MdiChild) {
            for (auto& [other, otherView] : views_)
                if (otherView->mdiArea()) {
                    PutIntoArea(otherView->mdiArea(), form, top);
                    break;
                }
        } else if (QMdiArea* area = view->mdiArea()) {
            // Child windows shown while the main window loaded go into its area now.
            for (auto& [other, otherView] : views_)
                if (other->formKind() == FormKind::MdiChild && !InChildFrame(otherView->widget()))
                    PutIntoArea(area, *other, otherView->widget());
        }
    }
    // A child window is not shown on its own, outside the main window.
    if (form.formKind() == FormKind::MdiChild && !InChildFrame(view->widget())) return;
    view->widget()->show();
}

namespace {

// Runs an action once a window has been painted for the first time, after that paint has reached the screen.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> action) : QObject(window), action_(std::move(action)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), action_);
        }
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

void QtWindowHost::RunModal(Form& form) {
    if (!form.Visible()) return;
    FormView view(form, true, ModalParent(form));
    QDialog* dialog = view.dialog();
    BindRefresh(form, dialog, [&form, dialog] {
        if (!form.Visible() && dialog->isVisible()) dialog->done(0);
    });
    // The first Activate waits until the dialog is drawn, so that a question it asks shows over it.
    ModalWindowKeys keys(dialog);
    // A window whose first Activate has already run (a test script took it before the show) holds no keys.
    if (!form.ActivationDue()) keys.Activated();
    new AfterFirstPaint(dialog, WhileAlive(form, [&form, dialog, &keys] {
        // The window's own activation, before or after its paint, is the one this Activate ran for.
        if (!form.IsMessageBox()) LastActiveWindow() = dialog;
        form.ModalWindowUp();
        keys.Activated();
        // Controls that the first Activate showed get their room, as when they were shown before the dialog.
        if (dialog->isVisible()) dialog->resize(dialog->size().expandedTo(dialog->sizeHint()));
    }));
    dialog->exec();
}

// The window a modal window belongs to, so that the window system stacks each window of a chain above the one it
// came from: the modal window on top while one runs (a form shown from a modal window names its own form or the
// main window as its owner; neither may have a window of its own to stand over), a message box's active window,
// else the owner's window when it is shown, else the active window.
QWidget* QtWindowHost::ModalParent(const Form& form) const {
    const FormView* owner = form.Owner() ? ViewOf(*form.Owner()) : nullptr;
    QWidget* ownerWindow = owner && owner->widget()->isVisible() ? owner->widget()->window() : nullptr;
    if (QApplication::activeModalWidget() || form.IsMessageBox() || !ownerWindow)
        if (QWidget* over = WindowSpokenOver()) return over;
    return ownerWindow;
}

void QtWindowHost::Closed(Form& form) {
    auto it = views_.find(&form);
    if (it == views_.end()) return;
    std::unique_ptr<FormView> view = std::move(it->second);
    views_.erase(it);
    // The widgets may be inside their own event handler: release them once it has returned.
    if (QWidget* top = view->ReleaseWidget()) {
        top->hide();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(top->parentWidget())) {
            // The frame goes from the screen now, so that the focus and the keys typed next go to the child window
            // below it (or the main window), not to the frame waiting to be deleted.
            TakeChildFrameAway(sub);
            sub->deleteLater();
        } else {
            top->deleteLater();
        }
    }
}

void QtWindowHost::BringForward(Form& form) {
    const FormView* view = ViewOf(form);
    QWidget* top = view ? view->widget() : nullptr;
    if (!top || !top->isVisible()) return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(top->parentWidget())) {
        ActivateChildWindow(frame);
        return;
    }
    top->raise();
    top->activateWindow();
}

void ActivateChildWindow(QMdiSubWindow* frame) {
    if (QMdiArea* area = frame->mdiArea()) area->setActiveSubWindow(frame);
    if (frame->isMinimized()) frame->showNormal();
}

void CascadeChildWindows(QMdiArea* area) {
    // Qt's cascade gives each window its size hint, which a window whose controls are placed by twips lacks
    // (it is its title bar alone): the windows are stepped as Qt steps them, and each keeps its own size.
    std::vector<std::pair<QMdiSubWindow*, QSize>> sizes;
    for (QMdiSubWindow* frame : area->subWindowList()) {
        if (frame->isHidden() || frame->isMinimized()) continue;
        if (frame->isMaximized()) frame->showNormal();
        sizes.emplace_back(frame, frame->size().expandedTo(frame->minimumSizeHint()));
    }
    area->cascadeSubWindows();
    for (const auto& [frame, size] : sizes)
        frame->resize(size.boundedTo(area->viewport()->size()));
}

} // namespace strovel::controls
