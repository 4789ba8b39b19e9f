// The widget of each control kind and its two-way binding.
#include "platform/application.h"
#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/controls/typed_keys.h"
#include "platform/controls/view.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QPixmap>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <optional>

namespace strovel::controls {

int TwipsToPixelsX(int twips) {
    return int(std::lround(twips / TwipsPerPixelX()));
}
int TwipsToPixelsY(int twips) {
    return int(std::lround(twips / TwipsPerPixelY()));
}
int PixelsToTwipsX(int pixels) {
    return int(std::lround(pixels * TwipsPerPixelX()));
}
int PixelsToTwipsY(int pixels) {
    return int(std::lround(pixels * TwipsPerPixelY()));
}

MouseArgs MouseArgsOf(const QMouseEvent& event, QPoint at) {
    MouseArgs m;
    m.button = event.button() == Qt::LeftButton     ? 1
               : event.button() == Qt::RightButton  ? 2
               : event.button() == Qt::MiddleButton ? 4
                                                    : 0;
    const Qt::KeyboardModifiers keys = event.modifiers();
    m.shift = (keys & Qt::ShiftModifier ? 1 : 0) | (keys & Qt::ControlModifier ? 2 : 0) | (keys & Qt::AltModifier ? 4 : 0);
    m.x = PixelsToTwipsX(at.x());
    m.y = PixelsToTwipsY(at.y());
    return m;
}

namespace {

// The key codes of the keys the windows act on (the arrow keys); 0 for the others.
int16_t KeyCodeOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    default:
        return 0;
    }
}

int16_t ShiftOf(Qt::KeyboardModifiers modifiers) {
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

} // namespace

bool IsAltCharacter(const QKeyEvent& key) {
    // Ctrl+Alt stands for AltGr on some keyboards, which types its character.
    const Qt::KeyboardModifiers mods = key.modifiers();
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key.text().isEmpty() && key.text()[0].isPrint();
}

Qt::Alignment ToAlignment(int alignment) {
    return alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

namespace {

// Counts the modal windows that come up while it lives (a message the control left shows as its check refuses).
class ModalWindowsShown : public QObject {
public:
    ModalWindowsShown() { qApp->installEventFilter(this); }
    int count() const { return count_; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            const auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->isModal()) ++count_;
        }
        return false;
    }

private:
    int count_ = 0;
};

bool IsPressed(const Control& control) {
    return control.kind() == Kind::CommandButton || control.kind() == Kind::CheckBox ||
           control.kind() == Kind::OptionButton;
}

// Moves the focus to a control pressed (a button by its key or a click on it). A message that came up as the control
// left took its leave (its check refused what it holds) takes the press, as on the platform, so that OK does not
// refuse the same again: the focus goes back to that control, where the operator corrects what it refused. True when
// the press stands.
bool PressMovesFocus(Control& control, const std::function<void()>& move) {
    const std::weak_ptr<int> life = control.LifeToken();
    Control* left = control.form().ActiveControl();
    const std::weak_ptr<int> leftLife = left ? left->LifeToken() : std::weak_ptr<int>();
    std::optional<ModalWindowsShown> messages(std::in_place);
    move();
    if (life.expired()) return false;
    if (messages->count() == 0 || !left || left == &control || leftLife.expired() ||
        control.form().ActiveControl() != &control)
        return true;
    messages.reset();
    if (left->CanFocus()) left->SetFocus();
    return false;
}

// The widget (or the one it hands its focus to) is the one its window gives the focus to.
bool HoldsWindowFocus(QWidget* widget) {
    while (widget->focusProxy()) widget = widget->focusProxy();
    return widget->window()->focusWidget() == widget;
}

// Keeps the model observer for the widget's lifetime and moves the model's focus with the widget's. The model's
// changes show until the binding ends (its window's widgets are released); what the widget does reaches the model
// only while its window shows.
class Binding : public QObject {
public:
    Binding(Control& control, QWidget* widget, std::function<void()> refresh)
        : QObject(widget), control_(&control), life_(control.LifeToken()), guard_(control),
          refresh_(std::move(refresh)) {
        id_ = control.Observe([this] { Refresh(); });
        widget->installEventFilter(this);
        Refresh();
    }
    ~Binding() override {
        if (!life_.expired()) control_->Unobserve(id_);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool shows = bool(guard_);
        // A key going down reaches the form's and the control's KeyDown first; a consumed key goes no further.
        if (event->type() == QEvent::KeyPress && shows) {
            auto* key = static_cast<QKeyEvent*>(event);
            int16_t code = KeyCodeOf(key->key());
            if (code != 0 && !control_->UserKeyDown(code, ShiftOf(key->modifiers()))) return true;
        }
        // Alt with a character that no access key or menu took (those act before the key reaches a control) types
        // nothing and is no KeyPress, as on the platform.
        if (event->type() == QEvent::KeyPress && IsAltCharacter(*static_cast<QKeyEvent*>(event))) return true;
        // Keys typed on controls without text of their own reach the form's and the control's KeyPress (text
        // boxes route their typing through their model).
        if (event->type() == QEvent::KeyPress && shows && control_->kind() != Kind::TextBox &&
            control_->kind() != Kind::MaskEdBox) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Printable characters, and Ctrl with a letter as its control code (Ctrl+D is 4).
            const bool controlLetter = (key->modifiers() & Qt::ControlModifier) && text.size() == 1 &&
                                       text[0].unicode() >= 1 && text[0].unicode() <= 26;
            if (text.size() == 1 && (text[0].isPrint() || controlLetter)) {
                int16_t ascii = int16_t(text[0].unicode());
                if (!control_->UserKeyPress(ascii)) return true;
            }
        }
        // A press that moved the focus here, where the control left refused it and put it back (after its
        // message), does nothing more: as on the platform, the refusal took the press. The window's own focus
        // tells it, since the window may not be active again yet when its message has just gone.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto* widget = static_cast<QWidget*>(watched);
            refusedPress_ = (widget->focusPolicy() & Qt::ClickFocus) && !HoldsWindowFocus(widget);
            if (refusedPress_) return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && refusedPress_) {
            refusedPress_ = false;
            return true;
        }
        if (event->type() == QEvent::FocusIn && shows && control_->CanFocus() &&
            control_->form().ActiveControl() != control_) {
            try {
                // A click on a button moves the focus as its key does: a refusal of the control left takes it.
                if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason && IsPressed(*control_))
                    PressMovesFocus(*control_, [this] { control_->SetFocus(); });
                else
                    control_->SetFocus();
            } catch (const std::exception& error) {
                // A handler failed while the focus moved: reported, and the user's focus stays where Qt put it.
                ReportUnhandledError(error, watched);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Refresh() {
        if (refreshing_) return;
        refreshing_ = true;
        const QSignalBlocker block(parent());
        refresh_();
        refreshing_ = false;
    }

    Control* control_;
    std::weak_ptr<int> life_;
    ControlGuard<Control> guard_;
    std::function<void()> refresh_;
    int id_ = 0;
    bool refreshing_ = false;
    bool refusedPress_ = false;
};

// Of the window's shown labels whose access key is `key`, the first after the focused control in tab order, round
// the window (the first in tab order when no control has the focus).
Label* NextLabelWithKey(const Form& form, const QKeySequence& key, const QWidget* window) {
    std::vector<Control*> order = form.TabOrder();
    const auto at = std::find(order.begin(), order.end(), form.ActiveControl());
    if (at != order.end()) std::rotate(order.begin(), at + 1, order.end());
    for (Control* c : order) {
        auto* label = c->kind() == Kind::Label ? static_cast<Label*>(c) : nullptr;
        if (!label || !label->UseMnemonic() || QKeySequence::mnemonic(label->Caption()) != key) continue;
        if (const QWidget* w = window->findChild<QWidget*>(label->objectName()); w && w->isVisible()) return label;
    }
    return nullptr;
}

// A label's access key moves the focus to the control after it in tab order, as the platform's does. Labels of one
// window that share their key take turns: each press goes to the first of them after the focused control.
void LabelAccessKey(Label& label, QLabel* w, QShortcut* shortcut) {
    const auto focusAfter = [w](Label& from) {
        Control* next = NextInTabOrder(from.form(), from);
        if (QWidget* target = next ? FormWindowOf(w)->findChild<QWidget*>(next->objectName()) : nullptr)
            ActByKey(*next, target, [] {});
    };
    QObject::connect(shortcut, &QShortcut::activated, w, WhileAlive(label, [&label, focusAfter] { focusAfter(label); }));
    QObject::connect(shortcut, &QShortcut::activatedAmbiguously, w,
                     WhileAlive(label, [&label, w, shortcut, focusAfter] {
                         if (Label* next = NextLabelWithKey(label.form(), shortcut->key(), FormWindowOf(w)))
                             focusAfter(*next);
                     }));
}

// A click on a label reaches its model: Click when the left button comes up over the label it went down on,
// DblClick on a double click (whose own release clicks no more). The label takes the mouse, not its window.
class LabelMouse : public QObject {
public:
    LabelMouse(Label& label, QWidget* w) : QObject(w), label_(label) { w->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // A label inside a disabled container takes no clicks (its filter sees them before Qt drops them).
        Label* label = label_.get();
        if (!label || !static_cast<QWidget*>(watched)->isEnabled() ||
            (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
             type != QEvent::MouseButtonDblClick))
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return true;
        if (type == QEvent::MouseButtonPress) {
            pressed_ = true;
        } else if (type == QEvent::MouseButtonDblClick) {
            pressed_ = false;
            label->UserDblClick();
        } else if (pressed_) {
            pressed_ = false;
            if (static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint())) label->UserClick();
        }
        return true;
    }

private:
    ControlGuard<Label> label_;
    bool pressed_ = false;
};

QWidget* LabelWidget(Label& label, QWidget* parent) {
    auto* w = new QLabel(parent);
    w->setTextFormat(Qt::PlainText);
    auto* accessKey = new QShortcut(w);
    LabelAccessKey(label, w, accessKey);
    new LabelMouse(label, w);
    BindRefresh(label, w, [&label, w, accessKey] {
        ApplyCommon(label, w);
        // Only a caption takes an access key; a label showing data shows its "&" as it stands.
        accessKey->setKey(label.UseMnemonic() ? QKeySequence::mnemonic(label.Caption()) : QKeySequence());
        if (label.Picture().isEmpty()) {
            w->setText(label.UseMnemonic() ? PlainCaption(label.Caption()) : ShownLines(label.Caption()));
        } else {
            const QSize size = label.Width() > 0 && label.Height() > 0
                                   ? QSize(TwipsToPixelsX(label.Width()), TwipsToPixelsY(label.Height()))
                                   : QSize(32, 32);
            w->setPixmap(NamedIcon(label.Picture()).pixmap(size));
        }
        w->setWordWrap(label.WordWrap());
        w->setAlignment(ToAlignment(label.Alignment()) | Qt::AlignTop);
        w->setLayoutDirection(label.RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        QFont font = w->font();
        font.setBold(label.FontBold());
        font.setUnderline(label.FontUnderline());
        if (label.FontSize() > 0) font.setPointSizeF(label.FontSize());
        w->setFont(font);
        // A label that sizes itself and has no size of its own grows and shrinks with its caption; one with a
        // size grows where its caption needs more room, about its centre when the caption is centred.
        if (label.AutoSize() && !(label.Width() > 0 && label.Height() > 0)) {
            w->adjustSize();
        } else if (label.AutoSize() && label.Picture().isEmpty()) {
            const QSize need = w->sizeHint();
            const QRect at = w->geometry();
            const int width = std::max(at.width(), need.width());
            const int height = std::max(at.height(), need.height());
            int left = label.Alignment() == 2   ? at.left() - (width - at.width()) / 2
                       : label.Alignment() == 1 ? at.right() + 1 - width
                                                : at.left();
            int top = at.top() - (height - at.height()) / 2;
            // Kept inside its container where it fits there.
            if (const QWidget* parent = w->parentWidget()) {
                left = std::max(0, std::min(left, parent->width() - width));
                top = std::max(0, std::min(top, parent->height() - height));
            }
            w->setGeometry(left, top, width, height);
        }
    });
    return w;
}

bool SameItems(const QComboBox* box, const ListControl& list) {
    if (box->count() != list.ListCount()) return false;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) != list.List(i)) return false;
    return true;
}

QWidget* ComboWidget(ComboBox& combo, QWidget* parent) {
    auto* w = new QComboBox(parent);
    QObject::connect(w, &QComboBox::activated, w, [guard = ControlGuard(combo)](int index) {
        if (ComboBox* combo = guard.get()) combo->UserSelect(index);
    });
    BindRefresh(combo, w, [&combo, w] {
        ApplyCommon(combo, w);
        const bool editable = combo.Style() != vbComboDropdownList;
        if (w->isEditable() != editable) {
            w->setEditable(editable);
            if (editable) {
                // Text an input method commits is typed text too (text boxes route theirs through their model).
                ComposeInList(combo, w);
                QObject::connect(w->lineEdit(), &QLineEdit::textEdited, w,
                                 [guard = ControlGuard(combo), w](const QString& text) {
                                     ComboBox* combo = guard.get();
                                     if (combo && !ComposingInList(w)) combo->UserSetText(text);
                                 });
            }
        }
        if (!SameItems(w, combo)) {
            w->clear();
            for (int i = 0; i < combo.ListCount(); ++i)
                w->addItem(combo.List(i));
        }
        w->setCurrentIndex(combo.ListIndex());
        if (editable && w->currentText() != combo.Text() && !ComposingInList(w)) w->setEditText(combo.Text());
    });
    return w;
}

QWidget* ListWidget(ListBox& list, QWidget* parent) {
    auto* w = new QListWidget(parent);
    QObject::connect(w, &QListWidget::currentRowChanged, w, [guard = ControlGuard(list)](int row) {
        ListBox* list = guard.get();
        if (list && row >= 0 && list->MultiSelect() == vbMultiSelectNone) list->UserSelect(row);
    });
    // A multi-select list: each mark the user changes on screen toggles the model's item.
    QObject::connect(w, &QListWidget::itemSelectionChanged, w, [guard = ControlGuard(list), w] {
        ListBox* list = guard.get();
        if (!list || list->MultiSelect() == vbMultiSelectNone) return;
        for (int i = 0; i < w->count() && i < list->ListCount(); ++i)
            if (w->item(i)->isSelected() != list->Selected(i)) list->UserToggle(i);
    });
    BindRefresh(list, w, [&list, w] {
        const bool multi = list.MultiSelect() != vbMultiSelectNone;
        // Marks set from the model are not the user's clicks.
        const QSignalBlocker quiet(multi ? w : nullptr);
        ApplyCommon(list, w);
        w->setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
        bool same = w->count() == list.ListCount();
        for (int i = 0; same && i < w->count(); ++i)
            same = w->item(i)->text() == list.List(i);
        if (!same) {
            w->clear();
            for (int i = 0; i < list.ListCount(); ++i)
                w->addItem(list.List(i));
        }
        if (multi) {
            for (int i = 0; i < w->count(); ++i)
                w->item(i)->setSelected(list.Selected(i));
            if (list.ListIndex() >= 0) w->setCurrentRow(list.ListIndex(), QItemSelectionModel::NoUpdate);
        } else {
            w->setCurrentRow(list.ListIndex());
        }
    });
    return w;
}

// A button's access key ("&Test") acts as ActByKey says, not as Qt's click that leaves the focus where it is.
class AccessKey : public QObject {
public:
    AccessKey(Control& control, QWidget* w, std::function<void()> act)
        : QObject(w), control_(control), widget_(w), act_(std::move(act)) {
        w->setProperty(kActsByKey, true);
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // Two controls with one access key: Qt moves the focus between them, as the platform does.
        Control* control = control_.get();
        if (event->type() != QEvent::Shortcut || !control || static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return false;
        ActByKey(*control, widget_, act_);
        return true;
    }

private:
    ControlGuard<Control> control_;
    QWidget* widget_;
    std::function<void()> act_;
};

QWidget* CheckWidget(CheckBox& check, QWidget* parent) {
    auto* w = new QCheckBox(parent);
    w->setTristate(true);
    new AccessKey(check, w, [&check] { check.UserClick(); });
    QObject::connect(w, &QCheckBox::clicked, w, WhileAlive(check, [&check] { check.UserClick(); }));
    BindRefresh(check, w, [&check, w] {
        ApplyCommon(check, w);
        w->setText(check.Caption());
        w->setCheckState(check.Value() == vbChecked  ? Qt::Checked
                         : check.Value() == vbGrayed ? Qt::PartiallyChecked
                                                     : Qt::Unchecked);
    });
    return w;
}

QWidget* OptionWidget(OptionButton& option, QWidget* parent) {
    auto* w = new QRadioButton(parent);
    w->setAutoExclusive(false); // the models keep the group
    new AccessKey(option, w, [&option] { option.UserClick(); });
    QObject::connect(w, &QRadioButton::clicked, w, WhileAlive(option, [&option] { option.UserClick(); }));
    BindRefresh(option, w, [&option, w] {
        ApplyCommon(option, w);
        w->setText(option.Caption());
        w->setChecked(option.Value());
    });
    return w;
}

// Presses, releases and moves of the mouse on a command button reach its model's mouse events.
class ButtonMouse : public QObject {
public:
    ButtonMouse(CommandButton& button, QWidget* w) : QObject(w), guard_(button) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        CommandButton* button = guard_.get();
        if (!button) return false;
        // A window that comes up while the button is held (a message) takes the release: the press ends here.
        if (type == QEvent::WindowDeactivate && held_) {
            held_ = false;
            const QPoint at = static_cast<QWidget*>(watched)->mapFromGlobal(QCursor::pos());
            button->UserMouseUp(1, 0, PixelsToTwipsX(at.x()), PixelsToTwipsY(at.y()));
            return false;
        }
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const MouseArgs m = MouseArgsOf(*mouse, mouse->position().toPoint());
        if (type == QEvent::MouseButtonPress) {
            held_ = true;
            button->UserMouseDown(m.button, m.shift, m.x, m.y);
        } else if (type == QEvent::MouseButtonRelease) {
            if (!held_) return false; // the press ended already
            held_ = false;
            button->UserMouseUp(m.button, m.shift, m.x, m.y);
        } else {
            button->UserMouseMove(ButtonsHeld(*mouse), m.shift, m.x, m.y);
        }
        return false;
    }

private:
    // The buttons held during a move, as the button code's bits.
    static int ButtonsHeld(const QMouseEvent& e) {
        return (e.buttons() & Qt::LeftButton ? 1 : 0) | (e.buttons() & Qt::RightButton ? 2 : 0) |
               (e.buttons() & Qt::MiddleButton ? 4 : 0);
    }
    ControlGuard<CommandButton> guard_;
    bool held_ = false;
};

QWidget* ButtonWidget(CommandButton& button, QWidget* parent) {
    auto* w = new QPushButton(parent);
    w->setAutoDefault(false);
    new ButtonMouse(button, w);
    new AccessKey(button, w, [&button] { button.UserClick(); });
    // A click acts as the button's key does: it may close its window or open another, and keys typed while it acts
    // (an OK sending to the unit) belong to the window in front when it has acted.
    QObject::connect(w, &QPushButton::clicked, w, WhileAlive(button, [&button] {
                         const WindowAsked asked;
                         button.UserClick();
                     }));
    BindRefresh(button, w, [&button, w] {
        ApplyCommon(button, w);
        w->setText(button.Caption());
        ShowDefaultLook(button, w);
    });
    return w;
}

QWidget* FrameWidget(Frame& frame, QWidget* parent) {
    auto* w = new QGroupBox(parent);
    BindRefresh(frame, w, [&frame, w] {
        ApplyCommon(frame, w);
        w->setTitle(frame.Caption());
        w->setAlignment(ToAlignment(frame.Alignment()));
    });
    return w;
}

QWidget* TabWidget(TabStrip& strip, QWidget* parent) {
    auto* w = new QTabWidget(parent);
    // The tab strip is no focus target of its form, so its tabs take no focus, nor the arrows that scroll them (Tab
    // would stop there, and the form would not know that its control had lost the focus).
    w->setFocusPolicy(Qt::NoFocus);
    w->tabBar()->setFocusPolicy(Qt::NoFocus);
    for (QToolButton* arrow : w->tabBar()->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
    QObject::connect(w, &QTabWidget::currentChanged, w, [guard = ControlGuard(strip)](int page) {
        if (TabStrip* strip = guard.get()) strip->UserSelectTab(page);
    });
    BindRefresh(strip, w, [&strip, w] {
        ApplyCommon(strip, w);
        while (w->count() < strip.Tabs()) {
            auto* page = new QWidget;
            page->setObjectName(strip.objectName() + "_page" + QString::number(w->count()));
            w->addTab(page, QString());
        }
        for (int i = 0; i < strip.Tabs(); ++i) {
            w->setTabText(i, strip.TabCaption(i));
            w->setTabEnabled(i, strip.TabEnabled(i));
            w->setTabVisible(i, strip.TabVisible(i));
        }
        w->setCurrentIndex(strip.Tab());
    });
    return w;
}

// The up and down keys on a focused up-down step it as its arrows do.
class ArrowKeys : public QObject {
public:
    ArrowKeys(UpDown& updown, QWidget* w) : QObject(w), updown_(updown) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        UpDown* updown = updown_.get();
        if (event->type() != QEvent::KeyPress || !updown) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up) updown->UserUp();
        else if (key == Qt::Key_Down) updown->UserDown();
        return key == Qt::Key_Up || key == Qt::Key_Down;
    }

private:
    ControlGuard<UpDown> updown_;
};

QWidget* UpDownWidget(UpDown& updown, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(w);
    up->setObjectName("up");
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(w);
    down->setObjectName("down");
    down->setArrowType(Qt::DownArrow);
    layout->addWidget(up);
    layout->addWidget(down);
    // The control takes the focus as one Tab stop, and steps by the arrow keys; its arrows take none.
    w->setFocusPolicy(Qt::TabFocus);
    up->setFocusPolicy(Qt::NoFocus);
    down->setFocusPolicy(Qt::NoFocus);
    new ArrowKeys(updown, w);
    QObject::connect(up, &QToolButton::clicked, w, WhileAlive(updown, [&updown] { updown.UserUp(); }));
    QObject::connect(down, &QToolButton::clicked, w, WhileAlive(updown, [&updown] { updown.UserDown(); }));
    BindRefresh(updown, w, [&updown, w] { ApplyCommon(updown, w); });
    return w;
}

QWidget* SliderWidget(Slider& slider, QWidget* parent) {
    auto* w = new QSlider(Qt::Horizontal, parent);
    QObject::connect(w, &QSlider::valueChanged, w, [guard = ControlGuard(slider)](int value) {
        if (Slider* slider = guard.get()) slider->UserSetValue(value);
    });
    BindRefresh(slider, w, [&slider, w] {
        ApplyCommon(slider, w);
        w->setRange(slider.Min(), slider.Max());
        w->setSingleStep(slider.SmallChange());
        w->setPageStep(slider.LargeChange());
        w->setTickInterval(slider.TickFrequency());
        w->setValue(slider.Value());
    });
    return w;
}

QWidget* ProgressWidget(ProgressBar& bar, QWidget* parent) {
    auto* w = new QProgressBar(parent);
    w->setTextVisible(false);
    BindRefresh(bar, w, [&bar, w] {
        ApplyCommon(bar, w);
        w->setRange(bar.Min(), bar.Max());
        w->setValue(bar.Value());
    });
    return w;
}

// A line is a one-pixel frame over the rectangle its two ends span.
QWidget* LineWidget(Line& line, QWidget* parent) {
    auto* w = new QFrame(parent);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    BindRefresh(line, w, [&line, w] {
        ApplyCommon(line, w);
        const int x1 = TwipsToPixelsX(std::min(line.X1(), line.X2()));
        const int x2 = TwipsToPixelsX(std::max(line.X1(), line.X2()));
        const int y1 = TwipsToPixelsY(std::min(line.Y1(), line.Y2()));
        const int y2 = TwipsToPixelsY(std::max(line.Y1(), line.Y2()));
        const bool horizontal = x2 - x1 >= y2 - y1;
        w->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
        w->setFrameShadow(QFrame::Plain);
        w->setGeometry(x1, y1, horizontal ? x2 - x1 + 1 : 1, horizontal ? 1 : y2 - y1 + 1);
    });
    return w;
}

} // namespace

// The original's captions mark the access letter with "&" and write "&&" for "&"; labels show them plain.
QString PlainCaption(const QString& caption) {
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return ShownLines(out);
}

QString ShownLines(QString text) {
    // A carriage return alone breaks the line too, as CR LF and LF do.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}


void ActByKey(Control& control, QWidget* widget, const std::function<void()>& act, bool whateverTheFocus) {
    if (!control.CanFocus()) return;
    // A button's key may close its window or open another: keys typed while it acts belong to the window in front
    // when it has acted.
    std::optional<WindowAsked> asked;
    if (control.kind() == Kind::CommandButton) asked.emplace();
    const std::weak_ptr<int> life = control.LifeToken();
    // The focus moves on screen first, so that the widget left ends its work (a grid's cell editor writes its
    // cell) before the models follow with Validate, LostFocus and GotFocus.
    const auto move = [widget] { widget->setFocus(Qt::ShortcutFocusReason); };
    if (IsPressed(control) && !whateverTheFocus) {
        try {
            if (!PressMovesFocus(control, move)) return;
        } catch (const std::exception& error) {
            ReportUnhandledError(error, widget);
            return;
        }
    } else {
        move();
    }
    if (life.expired()) return;
    if (whateverTheFocus || control.form().ActiveControl() == &control) act();
}

void PressByWindowKey(CommandButton& button, QWidget* widget, bool whateverTheFocus) {
    // Keys typed meanwhile (the message answered and a key at once) wait until the focus is back in the box left.
    const WindowAsked asked;
    Form& form = button.form();
    Control* left = form.ActiveControl();
    const std::weak_ptr<int> leftLife = left ? left->LifeToken() : std::weak_ptr<int>();
    const std::weak_ptr<int> life = button.LifeToken();
    const QPointer<QWidget> window = widget->window();
    int shown = 0;
    ActByKey(
        button, widget,
        [&button, &shown] {
            const ModalWindowsShown messages;
            button.UserClick();
            shown = messages.count();
        },
        whateverTheFocus);
    // The window is the one in front again (it is made the active one only a moment after a message closes).
    const QWidget* modal = QApplication::activeModalWidget();
    if (shown == 0 || life.expired() || leftLife.expired() || !left || left == &button || !window ||
        window->isHidden() || (modal && modal != window) || form.ActiveControl() != &button || !left->CanFocus())
        return;
    left->SetFocus();
}

void ShowDefaultLook(const CommandButton& button, QPushButton* w) {
    const QWidget* window = FormWindowOf(w);
    QWidget* focus = window ? window->focusWidget() : nullptr;
    const bool onButton = qobject_cast<QPushButton*>(focus) && FormWindowOf(focus) == window;
    w->setDefault(onButton ? focus == w : button.Default());
}

void BindRefresh(Control& control, QWidget* widget, std::function<void()> refresh) {
    new Binding(control, widget, std::move(refresh));
}

void UnbindWidgets(QWidget* top) {
    for (QObject* child : top->findChildren<QObject*>())
        if (auto* binding = dynamic_cast<Binding*>(child)) delete binding;
}

std::function<void()> WhileAlive(Control& control, std::function<void()> action) {
    return [guard = ControlGuard(control), action = std::move(action)] {
        if (guard) action();
    };
}

std::function<void()> AsCommand(Control& control, std::function<void()> action) {
    return WhileAlive(control, [action = std::move(action)] {
        // Keys typed while the command runs belong to the window it opens (or wait until it has run).
        const WindowAsked asked;
        EndGridEdit();
        action();
    });
}

void ApplyCommon(const Control& control, QWidget* widget) {
    widget->setEnabled(control.Enabled());
    if (!widget->isWindow()) widget->setVisible(control.Visible());
    widget->setToolTip(control.ToolTipText());
    if (control.Width() > 0 && control.Height() > 0) {
        const QLayout* column = widget->parentWidget() ? widget->parentWidget()->layout() : nullptr;
        if (column && column->indexOf(widget) >= 0)
            // A bar docked in its window's column: the column places it, its height is its own.
            widget->setFixedHeight(TwipsToPixelsY(control.Height()));
        else
            widget->setGeometry(TwipsToPixelsX(control.Left()), TwipsToPixelsY(control.Top()),
                                TwipsToPixelsX(control.Width()), TwipsToPixelsY(control.Height()));
    }
    // The palette follows the control's state and colours and its parent's palette; it is built again only
    // when one of them changed (a control is refreshed on every change, as a caption set for each packet).
    QPalette palette = widget->parentWidget() ? widget->parentWidget()->palette() : QApplication::palette(widget);
    const QVariant paletteKey = QVariant::fromValue(QList<qint64>{control.Enabled(), qint64(control.ForeColor()),
                                                                  qint64(control.BackColor()),
                                                                  qint64(palette.cacheKey())});
    if (widget->property("strovelPaletteKey") == paletteKey) return;
    widget->setProperty("strovelPaletteKey", paletteKey);
    // Only colours of their own are applied; system colours leave the style's palette.
    const bool ownFore = !(control.ForeColor() & 0x80000000u);
    const bool ownBack = !(control.BackColor() & 0x80000000u);
    // The own fore colour is for the active and inactive states only: a disabled control draws its text
    // greyed whatever its colour, as the style greys it.
    if (ownFore)
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(group, role, ToQColor(control.ForeColor()));
    // Qt draws the children of a disabled widget disabled. Only a control that is itself disabled is drawn
    // greyed: one that is enabled inside a disabled container (which stops its input) looks as it does enabled.
    const QPalette style = QApplication::palette(widget);
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        palette.setColor(QPalette::Disabled, r,
                         control.Enabled() ? palette.color(QPalette::Active, r) : style.color(QPalette::Disabled, r));
    }
    if (ownBack) {
        const QColor back = ToQColor(control.BackColor());
        palette.setColor(QPalette::Window, back);
        palette.setColor(QPalette::Base, back);
        palette.setColor(QPalette::Button, back);
        // The greyed text of a disabled control stays readable on a light back colour of its own
        // (the style's grey nearly matches a light grey back).
        if (!control.Enabled() && back.lightness() >= 128)
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(QPalette::Disabled, role, back.darker(250));
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(ownBack);
}

QWidget* CreateControlWidget(Control& control, QWidget* parent) {
    QWidget* w = nullptr;
    switch (control.kind()) {
    case Kind::TextBox:
    case Kind::MaskEdBox:
        w = TextWidget(static_cast<TextBox&>(control), parent);
        break;
    case Kind::Label:
        w = LabelWidget(static_cast<Label&>(control), parent);
        break;
    case Kind::ComboBox:
        w = ComboWidget(static_cast<ComboBox&>(control), parent);
        break;
    case Kind::ListBox:
        w = ListWidget(static_cast<ListBox&>(control), parent);
        break;
    case Kind::CheckBox:
        w = CheckWidget(static_cast<CheckBox&>(control), parent);
        break;
    case Kind::OptionButton:
        w = OptionWidget(static_cast<OptionButton&>(control), parent);
        break;
    case Kind::CommandButton:
        w = ButtonWidget(static_cast<CommandButton&>(control), parent);
        break;
    case Kind::Frame:
        w = FrameWidget(static_cast<Frame&>(control), parent);
        break;
    case Kind::TabStrip:
        w = TabWidget(static_cast<TabStrip&>(control), parent);
        break;
    case Kind::UpDown:
        w = UpDownWidget(static_cast<UpDown&>(control), parent);
        break;
    case Kind::Slider:
        w = SliderWidget(static_cast<Slider&>(control), parent);
        break;
    case Kind::ProgressBar:
        w = ProgressWidget(static_cast<ProgressBar&>(control), parent);
        break;
    case Kind::Grid:
        w = CreateGridWidget(static_cast<Grid&>(control), parent);
        break;
    case Kind::Line:
        w = LineWidget(static_cast<Line&>(control), parent);
        break;
    default:
        break;
    }
    if (w) w->setObjectName(control.objectName());
    return w;
}

namespace {
struct DrawnPicture {
    std::function<QPixmap()> paint;
    QIcon icon;
};
std::map<QString, DrawnPicture>& DrawnPictures() {
    static std::map<QString, DrawnPicture> pictures;
    return pictures;
}
} // namespace

void RegisterPicture(const QString& name, std::function<QPixmap()> paint) {
    DrawnPictures()[name] = {std::move(paint), QIcon()};
}

QIcon NamedIcon(const QString& name) {
    if (const auto drawn = DrawnPictures().find(name); drawn != DrawnPictures().end()) {
        if (drawn->second.icon.isNull()) drawn->second.icon = QIcon(drawn->second.paint());
        return drawn->second.icon;
    }
    static const std::map<QString, QStyle::StandardPixmap> messageBoxPictures = {
        {QStringLiteral("dialog-error"), QStyle::SP_MessageBoxCritical},
        {QStringLiteral("dialog-question"), QStyle::SP_MessageBoxQuestion},
        {QStringLiteral("dialog-warning"), QStyle::SP_MessageBoxWarning},
        {QStringLiteral("dialog-information"), QStyle::SP_MessageBoxInformation}};
    if (const auto it = messageBoxPictures.find(name); it != messageBoxPictures.end())
        return QApplication::style()->standardIcon(it->second);
    return QIcon::fromTheme(name, QIcon(name));
}

} // namespace strovel::controls
