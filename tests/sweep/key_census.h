#pragma once

// Which window each typed key reached: an application event filter sees every key press the program's widgets
// receive and counts each key once, at the widget Qt first gives it to (a key a widget leaves goes on to its parents:
// the same key). A key held for a window being asked for and sent on later counts where it was sent to.
// Windows are named as an operator sees them: a child window of the main window by its form, a top-level window by
// its form or, for Qt's own dialogs, by their kind ("QFileDialog").

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

namespace strovel::test {

// The window a widget belongs to: its child window (QMdiSubWindow) inside the main window, else its top-level window.
QWidget* WindowOf(QWidget* widget);
// A window's name: the form's name, else the class of a Qt dialog.
QString WindowName(const QWidget* window);
// A widget's name within its window: its object name, else its class.
QString ControlName(const QWidget* widget);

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

    // Keys counted from now on are only those of `keys` (Qt key codes); the count starts again.
    void Watch(std::vector<int> keys);
    const std::vector<Key>& Keys() const { return keys_; }
    // The key of this code counted last, or nullptr.
    const Key* Last(int key) const;
    // "frmTimeCode 3 (txtCode), frmMDI 1 (frmMDI)": where the keys went.
    QString Summary() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<int> watched_;
    std::vector<Key> keys_;
    const QEvent* lastEvent_ = nullptr;
    int lastKey_ = 0;
    unsigned long lastTimestamp_ = 0;
};

} // namespace strovel::test
