/*
 * Sends QTest key and mouse events to the widgets of one window and reads back what they hold,
 * recording a test failure when a window, widget or cell can't be found. Named calls look the
 * control up with widget(); keys follow the application's focus instead, so a click or a tab
 * decides where the next type() lands. A QtWindowHost must be installed before a driver is made
 * from a form or DriveModal is called. DriveModal queues the operator on a zero timer and then
 * blocks in execOnScreen(), whose event loop runs it.
 */
#include "support/window_driver.h"

#include "platform/controls/form.h"
#include "support/pump_until.h"
#include "support/scripted_prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>

namespace strovel::test {

using namespace strovel::controls;

namespace {

// Makes a window the active one, as the operator's click on it does; keys and access keys go to the
// active window only.
void Activate(QWidget* window) {
    // Activation may come back later as an event of the window system, so events are pumped until
    // the window reports itself active; otherwise the next key could reach another window.
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    if (!PumpUntil([window] { return window->isActiveWindow(); }))
        ADD_FAILURE() << "window " << window->objectName().toStdString() << " did not become active";
}

// Release is the default branch, so a MouseAction added without a case of its own would be sent as
// a release.
QTest::MouseAction QtAction(WindowDriver::MouseAction action) {
    switch (action) {
    case WindowDriver::MouseAction::Click:
        return QTest::MouseClick;
    case WindowDriver::MouseAction::DoubleClick:
        return QTest::MouseDClick;
    case WindowDriver::MouseAction::Press:
        return QTest::MousePress;
    default:
        return QTest::MouseRelease;
    }
}

// A null `w` passes without a second failure, since widget() has already recorded one. Callers
// must check for nullptr in both cases.
QTableView* TableOf(QWidget* w) {
    auto* table = qobject_cast<QTableView*>(w);
    if (w && !table) ADD_FAILURE() << w->objectName().toStdString() << " is not a grid";
    return table;
}

} // namespace

// The host in place is read before it is replaced, so nested OnScreen objects restore each other
// when destroyed in reverse order.
OnScreen::OnScreen() : previous_(CurrentWindowHost()) { SetWindowHost(&host_); }

OnScreen::~OnScreen() { SetWindowHost(previous_); }

WindowDriver::WindowDriver(Form& form) {
    // The cast gives null both for no host and for a host of another kind. The driver then keeps a
    // null window_: key() and type() do nothing, and widget() fails the test.
    auto* host = dynamic_cast<QtWindowHost*>(CurrentWindowHost());
    if (!host) {
        ADD_FAILURE() << "no window host on screen (make an OnScreen first)";
        return;
    }
    if (!form.Visible()) form.Show();
    if (FormView* view = host->ViewOf(form)) window_ = view->widget();
    if (!window_) {
        ADD_FAILURE() << form.Name().toStdString() << " has no window";
        return;
    }
    // Activation applies to a top-level window, and the view's widget may lie inside one.
    Activate(window_->window());
}

WindowDriver::WindowDriver(QWidget* window) : window_(window) {
    if (window_) Activate(window_->window());
}

// The search covers all descendants but not window_ itself. window_ is a QPointer, so once the
// window is destroyed a lookup fails the test instead of touching freed memory.
QWidget* WindowDriver::widget(const QString& name) const {
    QWidget* w = window_ ? window_->findChild<QWidget*>(name) : nullptr;
    if (!w) ADD_FAILURE() << "no widget " << name.toStdString() << " in the window";
    return w;
}

WindowDriver& WindowDriver::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (!window_) return *this;
    QWidget* target = QApplication::focusWidget();
    // With the focus nowhere or in another window, the key goes to this driver's top-level window,
    // so it can't leak into a different form.
    if (!target || target->window() != window_->window()) target = window_->window();
    QTest::keyClick(target, key, modifiers);
    return *this;
}

// Qt's letter key codes run in order from Key_A: 'o' becomes 'O', 14 past 'A', giving Key_A + 14,
// which is Key_O. Either case of the letter gives the same key.
WindowDriver& WindowDriver::alt(char letter) {
    return key(Qt::Key(Qt::Key_A + (QChar(letter).toUpper().unicode() - 'A')), Qt::AltModifier);
}

WindowDriver& WindowDriver::ctrl(char letter) {
    return key(Qt::Key(Qt::Key_A + (QChar(letter).toUpper().unicode() - 'A')), Qt::ControlModifier);
}

WindowDriver& WindowDriver::type(const QString& text) {
    if (!window_) return *this;
    for (const QChar c : text) {
        // The focus is looked up again for each character, because a handler of the previous one
        // may have moved it; the rest of the text then follows the focus.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != window_->window()) target = window_->window();
        // A letter beyond ASCII comes as a key of a layout that has it: its text, without a key code of Qt's.
        if (c.unicode() > 0x7F)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        else
            QTest::keyClick(target, c.toLatin1());
    }
    return *this;
}

// A null `at` means the centre: a widget of 80 by 20 is hit at (39, 9). QPoint(0, 0) is null too,
// so it also selects the centre.
void WindowDriver::mouse(MouseAction action, const QString& name, QPoint at) {
    QWidget* w = widget(name);
    if (!w) return;
    if (!w->isVisible()) ADD_FAILURE() << name.toStdString() << " is not visible to click";
    QTest::mouseEvent(QtAction(action), w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
}

WindowDriver& WindowDriver::click(const QString& name, QPoint at) {
    mouse(MouseAction::Click, name, at);
    return *this;
}
WindowDriver& WindowDriver::doubleClick(const QString& name, QPoint at) {
    mouse(MouseAction::DoubleClick, name, at);
    return *this;
}
// Leaves the button down; a release() has to follow to complete the gesture, on the same widget or
// another.
WindowDriver& WindowDriver::press(const QString& name, QPoint at) {
    mouse(MouseAction::Press, name, at);
    return *this;
}
WindowDriver& WindowDriver::release(const QString& name, QPoint at) {
    mouse(MouseAction::Release, name, at);
    return *this;
}

void WindowDriver::mouseOnCell(MouseAction action, const QString& grid, int row, int column) {
    QTableView* table = TableOf(widget(grid));
    if (!table) return;
    // Scrolling comes first because visualRect() depends on the scroll position. A row or column
    // outside the model gives an invalid index and so an empty rectangle, reported below as a cell
    // not shown.
    const QModelIndex index = table->model()->index(row, column);
    table->scrollTo(index);
    const QRect place = table->visualRect(index);
    if (place.isEmpty()) {
        ADD_FAILURE() << "cell " << row << "," << column << " of " << grid.toStdString() << " is not shown";
        return;
    }
    // An item view takes its mouse input on the viewport, and visualRect() is in the viewport's
    // coordinates, so the event goes there and not to the table.
    QTest::mouseEvent(QtAction(action), table->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

WindowDriver& WindowDriver::clickCell(const QString& grid, int row, int column) {
    mouseOnCell(MouseAction::Click, grid, row, column);
    return *this;
}
WindowDriver& WindowDriver::doubleClickCell(const QString& grid, int row, int column) {
    mouseOnCell(MouseAction::DoubleClick, grid, row, column);
    return *this;
}

// Casts of a null widget all fail, so a missing name falls through to an empty string with
// widget()'s failure alone. Button text keeps its access key mark, as in "&OK", and a list without
// a current item gives an empty string.
QString WindowDriver::text(const QString& name) const {
    QWidget* w = widget(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) return lines->toPlainText();
    if (auto* list = qobject_cast<QListWidget*>(w)) return list->currentItem() ? list->currentItem()->text() : QString();
    if (auto* frame = qobject_cast<QGroupBox*>(w)) return frame->title();
    if (w) ADD_FAILURE() << name.toStdString() << " shows no text";
    return QString();
}

QString WindowDriver::selectedText(const QString& name) const {
    QWidget* w = widget(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->selectedText();
    // Qt separates the lines of a selection with U+2029 here, not with '\n', so a test of several
    // lines must expect that character.
    if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) return lines->textCursor().selectedText();
    if (w) ADD_FAILURE() << name.toStdString() << " is not a text box";
    return QString();
}

// Counts from the start of the whole text, line breaks included: in "ab\ncd" the caret before 'd'
// is at 4. The -1 can't be mistaken for a real position.
int WindowDriver::caret(const QString& name) const {
    QWidget* w = widget(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->cursorPosition();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) return lines->textCursor().position();
    if (w) ADD_FAILURE() << name.toStdString() << " is not a text box";
    return -1;
}

// An unnamed cell editor climbs through the viewport, whose name starts with "qt_", to the grid
// and gives the grid's name. The climb stops at window_ at the latest, so it can't leave the
// driven window.
QString WindowDriver::focused() const {
    QWidget* w = QApplication::focusWidget();
    if (!w || !window_ || w->window() != window_->window()) return QString();
    // A part of a control's widget (a grid's cell editor, an editable combo box's line) stands for its control.
    while (w != window_ && w->parentWidget() && (w->objectName().isEmpty() || w->objectName().startsWith("qt_")))
        w = w->parentWidget();
    return w->objectName();
}

QString WindowDriver::standsOver() const {
    // The relation is held by the native window handles, so a window that has no handle yet counts
    // as standing over none.
    QWindow* over = window_ && window_->windowHandle() ? window_->windowHandle()->transientParent() : nullptr;
    if (!over) return QString();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == over) return top->objectName();
    // Keeps an owner that matches no top-level widget apart from having no owner, which gives an
    // empty string.
    return QStringLiteral("a window of no form");
}

bool WindowDriver::visible(const QString& name) const {
    QWidget* w = widget(name);
    return w && w->isVisible();
}

bool WindowDriver::enabled(const QString& name) const {
    QWidget* w = widget(name);
    return w && w->isEnabled();
}

bool WindowDriver::greyed(const QString& name) const {
    QWidget* w = widget(name);
    if (!w || w->isEnabled()) return false;
    const QPalette& p = w->palette();
    // Being disabled is not enough: a control whose palette has the same text colour for both
    // states, black and black say, is not greyed.
    return p.color(QPalette::Disabled, w->foregroundRole()) != p.color(QPalette::Active, w->foregroundRole());
}

// Read from the palette, not from drawn pixels. An enabled widget is read from the Active group
// even while its window is inactive; a missing one gives an invalid colour.
QColor WindowDriver::foreColor(const QString& name) const {
    QWidget* w = widget(name);
    if (!w) return QColor();
    return w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled, w->foregroundRole());
}

QColor WindowDriver::backColor(const QString& name) const {
    QWidget* w = widget(name);
    if (!w) return QColor();
    return w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled, w->backgroundRole());
}

// Reads the model without scrolling, so a cell out of view can be read too. An index outside the
// model gives an empty string, just as an empty cell does.
QString WindowDriver::cell(const QString& grid, int row, int column) const {
    QTableView* table = TableOf(widget(grid));
    return table ? table->model()->index(row, column).data(Qt::DisplayRole).toString() : QString();
}

int WindowDriver::rowCount(const QString& grid) const {
    QTableView* table = TableOf(widget(grid));
    return table ? table->model()->rowCount() : 0;
}

TypeWhenShown::TypeWhenShown(const QString& name, const QString& text) : name_(name), text_(text) {
    // Installed on the application, the filter sees the events of all its widgets, so the window
    // need not exist yet. Qt drops the filter when this object is destroyed.
    qApp->installEventFilter(this);
}

bool TypeWhenShown::eventFilter(QObject* watched, QEvent* event) {
    // isWidgetType() must be tested before the cast to QWidget, and isWindow() keeps out a child
    // control of the same name.
    if (typed_ || event->type() != QEvent::Show || !watched->isWidgetType() || watched->objectName() != name_ ||
        !static_cast<QWidget*>(watched)->isWindow())
        return false;
    // Set before the keys are sent, as they may show the window again and re-enter this filter.
    typed_ = true;
    auto* window = static_cast<QWidget*>(watched);
    QTest::keyClicks(window->focusWidget() ? window->focusWidget() : window, text_);
    return false;
}

namespace {

// A window of the program's own that shows itself as a form (the message dialog) asks the prompt service to
// show that form: this passes its first modal show to the screen and everything else to the test's script.
class OwnShowOnScreen : public PromptsPassedOn {
public:
    int showModal(ModalWindow& window) override {
        StepAside();
        return window.execOnScreen();
    }
};

} // namespace

namespace {

// The form a modal window shows, found without taking it as a script would (which activates it): the window
// itself when it shows itself as a form (the message dialog), else the loaded form shown modally by its name.
Form* ShownForm(ModalWindow& window) {
    if (auto* own = dynamic_cast<Form*>(&window)) return own;
    const auto& forms = LoadedForms();
    // Searched from the end, so of two modal forms with one name the later in the list is taken.
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if ((*it)->ShownModal() && (*it)->Name() == window.windowName()) return *it;
    return nullptr;
}

} // namespace

int DriveModal(ModalWindow& window, const std::function<void(WindowDriver&)>& operate) {
    Form* form = ShownForm(window);
    // With no form found both sides are null and this is true, but the check below returns before
    // it is used.
    const bool showsItself = form == dynamic_cast<Form*>(&window);
    if (!form || !dynamic_cast<QtWindowHost*>(CurrentWindowHost())) {
        ADD_FAILURE() << "DriveModal needs a form and a window host on screen (OnScreen)";
        return 0;
    }
    // The queued lambda holds this frame's locals by reference, relying on execOnScreen() to block
    // here while it runs. The flag tells afterwards whether it did.
    bool operated = false;
    // Runs once the dialog's own event loop is up; the operator starts once it is drawn and its first
    // Activate (which may ask questions of its own) has run.
    QTimer::singleShot(0, [&] {
        operated = true;
        if (!PumpUntil([form] { return !form->ActivationDue() || !form->Visible(); }))
            ADD_FAILURE() << form->Name().toStdString() << " was not drawn";
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A form that closed itself during its first Activate is no failure; `operate` is then not
        // called.
        if (!form->Visible()) return;
        if (!dialog || dialog->objectName() != form->Name()) {
            ADD_FAILURE() << form->Name().toStdString() << " is not the dialog on screen";
        } else {
            WindowDriver driver(dialog);
            operate(driver);
        }
        // Without the Hide() a form left open would keep execOnScreen() from returning and hang
        // the test.
        if (form->Visible()) {
            ADD_FAILURE() << form->Name().toStdString() << " was left open";
            form->Hide();
        }
    });
    std::optional<OwnShowOnScreen> ownShow;
    if (showsItself) ownShow.emplace();
    // Taken before the dialog becomes active, and guarded, since what the operator does may
    // destroy this window.
    const QPointer<QWidget> under = QApplication::activeWindow();
    const int result = window.execOnScreen();
    if (!operated) ADD_FAILURE() << form->Name().toStdString() << " was not shown";
    // The window under the dialog is the active one again, as the screen makes it.
    if (under && under->isVisible()) Activate(under);
    return result;
}

void AnswerMessageByKeys(ScriptedPrompts& prompts, const KeyPresses& moves, QString& answered) {
    // `moves` is copied because the answer runs later, when the caller's list may be gone;
    // `answered` is a reference and must outlive the prompt.
    prompts.answerWindow("frmMsgDialog", [moves, &answered](ModalWindow& window) {
        return DriveModal(window, [&](WindowDriver& w) {
            for (const auto& [key, modifiers] : moves)
                w.key(key, modifiers);
            // Read before Enter, which closes the dialog. "Save?\nReel 1" with the focus on "&Yes"
            // gives "Save? > &Yes".
            answered = w.text("lblMessage").section('\n', 0, 0) + " > " + w.text(w.focused());
            w.enter();
        });
    });
}

} // namespace strovel::test
