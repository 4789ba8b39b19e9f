#pragma once

// Works the program's drawn windows as an operator does: offscreen, through the real window host, with
// key presses and mouse clicks sent by QTest to the widgets, and reads back what the widgets show.
//
//   OnScreen screen;                              // installs controls::QtWindowHost for the test
//   WindowDriver w(form);                         // a modeless form: shown, its window made active
//   w.click("txtName").type("Reel 1").tab();      // widgets by control name ("txtName_1" for index 1)
//   EXPECT_EQ(w.focused(), "cmbGauge");
//   w.alt('o');                                   // the access key of "&OK"
//
// A modal form is driven from inside the prompt script; it runs as its dialog and must be closed by
// what the operator does there (a test that leaves it open fails, and the dialog is closed for it):
//
//   prompts.answerWindow("frmAdjust", [](ModalWindow& window) {
//       return DriveModal(window, [](WindowDriver& w) { w.click("txtOffset").type("150").enter(); });
//   });
//
// The message dialog is driven the same way (answerWindow("frmMsgDialog", ...), its buttons "btn_1" ...). When a
// dialog closes, the window under it is made active again, as the screen does.

#include "platform/controls/view.h"
#include "support/qt_printers.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace strovel::test {

// Installs the program's window host for its life and puts the previous one back.
class OnScreen {
public:
    OnScreen();
    ~OnScreen();
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;
    controls::QtWindowHost& host() { return host_; }

private:
    controls::QtWindowHost host_;
    controls::WindowHost* previous_;
};

class WindowDriver {
public:
    // The window of a modeless form, shown through the installed host when it is not yet shown.
    explicit WindowDriver(controls::Form& form);
    // A drawn window (a modal form's dialog).
    explicit WindowDriver(QWidget* window);

    QWidget* window() const { return window_; }
    // A widget by its control's object name; fails the test and returns nullptr when there is none.
    QWidget* widget(const QString& name) const;

    // Keys go to the widget that has the focus (the window when none has), as the operator's do.
    WindowDriver& key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    WindowDriver& tab() { return key(Qt::Key_Tab); }
    WindowDriver& backTab() { return key(Qt::Key_Backtab, Qt::ShiftModifier); }
    WindowDriver& enter() { return key(Qt::Key_Return); }
    WindowDriver& esc() { return key(Qt::Key_Escape); }
    // Alt+letter (an access key) and Ctrl+letter.
    WindowDriver& alt(char letter);
    WindowDriver& ctrl(char letter);
    // Types each character as a key press.
    WindowDriver& type(const QString& text);

    // The mouse on a widget, at its centre unless `at` is given (in the widget's pixels). A grid's cells
    // are clicked with clickCell.
    WindowDriver& click(const QString& name, QPoint at = QPoint());
    WindowDriver& doubleClick(const QString& name, QPoint at = QPoint());
    WindowDriver& press(const QString& name, QPoint at = QPoint());
    WindowDriver& release(const QString& name, QPoint at = QPoint());
    WindowDriver& clickCell(const QString& grid, int row, int column);
    WindowDriver& doubleClickCell(const QString& grid, int row, int column);

    // What the widgets show: the text (edit, label, button, combo box, list's current item, frame title),
    // the selected text of a text box and its caret, the name of the widget that has the focus ("" when
    // none of this window's has it).
    QString text(const QString& name) const;
    QString selectedText(const QString& name) const;
    int caret(const QString& name) const;
    QString focused() const;
    // The name of the window this one stands over: the window it belongs to, which the window system keeps it
    // above ("" for none).
    QString standsOver() const;
    bool visible(const QString& name) const;
    // Takes input (itself and its containers enabled).
    bool enabled(const QString& name) const;
    // Drawn with the disabled colours.
    bool greyed(const QString& name) const;
    // The colour its text and its background are drawn in.
    QColor foreColor(const QString& name) const;
    QColor backColor(const QString& name) const;
    // A grid's shown cell text, its row and column counts.
    QString cell(const QString& grid, int row, int column) const;
    int rowCount(const QString& grid) const;

    enum class MouseAction { Click, DoubleClick, Press, Release };

private:
    void mouse(MouseAction action, const QString& name, QPoint at);
    void mouseOnCell(MouseAction action, const QString& grid, int row, int column);

    QPointer<QWidget> window_;
};

// For its life: the moment a window named `name` is shown, before it is drawn, types `text` into it (into its
// focus, else the window), as an operator typing at once after the click that opens it.
class TypeWhenShown : public QObject {
public:
    TypeWhenShown(const QString& name, const QString& text);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the window was shown (and the text typed).
    bool typed() const { return typed_; }

private:
    QString name_;
    QString text_;
    bool typed_ = false;
};

class ScriptedPrompts;

// Keys as an operator presses them, each with its modifiers.
using KeyPresses = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;

// The next message dialog is answered on the screen (OnScreen): `moves` from the button it opens on, then Enter. Its
// message's first line, " > " and the caption of the button the focus was on as Enter was pressed go to `answered`.
void AnswerMessageByKeys(ScriptedPrompts& prompts, const KeyPresses& moves, QString& answered);

// Inside ScriptedPrompts::answerWindow: runs the modal form of `window` as its dialog through the host,
// drives it with `operate` once it is up, and returns when it is closed. A form that `operate` leaves
// open fails the test and is hidden, so that the test goes on.
int DriveModal(ModalWindow& window, const std::function<void(WindowDriver&)>& operate);

} // namespace strovel::test
