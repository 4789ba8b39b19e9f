#pragma once

// Which window each typed key reached: an application event filter sees every key press the program's widgets
// receive and counts each key once, at the widget Qt first gives it to (a key a widget leaves goes on to its parents:
// the same key). A key held for a window being asked for and sent on later counts where it was sent to.
// Composed text (a dead key and its letter, which an input method makes one character) reaches a box as the input
// method's text, not as a key: it is counted apart, with the widget it reached. For each box a watched key or
// composed text reached, the census keeps what the box held as the first came, and what it held as the focus left it.
// Windows are named as an operator sees them: a child window of the main window by its form, a top-level window by
// its form or, for Qt's own dialogs, by their kind ("QFileDialog").

#include "box_text.h"
#include "support/arrival_order.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

namespace strovel::test {

// The window a widget belongs to: its child window (QMdiSubWindow) inside the main window, else its top-level window.
QWidget* WindowOf(QWidget* widget);
// A window's name: the form's name, else the class of a Qt dialog.
QString WindowName(const QWidget* window);
// A widget's name within its window: its object name, else its class.
QString ControlName(const QWidget* widget);
// The keys of those xdotool types by these names that reach a control as keys, as Qt codes: a dead key and the letter
// after it reach it as composed text instead.
std::vector<int> PlainKeys(const QStringList& names);

class KeyCensus : public QObject {
public:
    struct Key {
        int key = 0;
        unsigned long timestamp = 0;
        QPointer<QWidget> window;
        QString windowName;
        // The widget Qt first gave it to.
        QPointer<QWidget> widget;
        QString control;
        // It reached the window itself: no control of the window had the focus.
        bool toWindow = false;
    };

    KeyCensus();
    ~KeyCensus() override;
    KeyCensus(const KeyCensus&) = delete;
    KeyCensus& operator=(const KeyCensus&) = delete;

    // Text an input method gave a widget.
    struct Composed {
        QString text;
        QPointer<QWidget> widget;
        QString windowName;
        QString control;
    };

    // Keys counted from now on are only those of `keys` (Qt key codes); the count starts again.
    void Watch(std::vector<int> keys);
    const std::vector<Key>& Keys() const { return keys_; }
    const std::vector<Composed>& ComposedText() const { return composed_; }
    // What a box held as the first watched key or composed text reached it since Watch.
    std::optional<BoxState> Before(const QWidget* box) const;
    // What a box held as the focus left it last since Watch (none: it has not left it).
    std::optional<QString> LeftWith(const QWidget* box) const;

    // The key of this code counted last, or nullptr.
    const Key* Last(int key) const;
    // "3 to frmTimeCode (txtCode), 1 to frmMDI (frmMDI); composed ê to frmTimeCode (txtCode)": where the keys and the
    // composed text went.
    QString Summary() const;
    // The order the window system handed keys and clicks over in, since Watch (or its own Restart).
    ArrivalOrder& Arrivals() { return arrivals_; }
    const ArrivalOrder& Arrivals() const { return arrivals_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<int> watched_;
    ArrivalOrder arrivals_;
    std::vector<Key> keys_;
    std::vector<Composed> composed_;
    std::map<const QWidget*, BoxState> before_;
    std::map<const QWidget*, QString> left_;
    const QEvent* lastEvent_ = nullptr;
    int lastKey_ = 0;
    unsigned long lastTimestamp_ = 0;
};

} // namespace strovel::test
