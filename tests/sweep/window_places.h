#pragma once

// Where the program's forms put their windows, and where the windows stand: a window's frame stands where its form
// put it as it was shown (its Left and Top), with a window manager and without one, and stays there.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <map>
#include <optional>

class QWidget;

namespace strovel::test {

class WindowPlaces : public QObject {
public:
    WindowPlaces();
    ~WindowPlaces() override;
    WindowPlaces(const WindowPlaces&) = delete;
    WindowPlaces& operator=(const WindowPlaces&) = delete;

    // Where its form put a window shown since: its frame's top left on the screen (a child window's in the main
    // window's area); none for a window no form places (Qt's dialogs, a form sized by its layout).
    std::optional<QPoint> PutAt(const QWidget* window) const;
    // Empty where the window stands where its form put it (once the window system has placed it), else what is wrong.
    QString Misplaced(const QWidget* window) const;
    // Whether a window stands where its form put it, or where the window system keeps it and Misplaced lets pass,
    // or is one no form places.
    bool StandsRight(const QWidget* window) const;
    // The census of the sweep that runs now (nullptr: none).
    static const WindowPlaces* Current();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Misplaced's verdict on where the window stands now; `tell`: what is let pass is told.
    QString Judged(const QWidget* window, bool tell) const;

    std::map<const QWidget*, QPoint> put_;
};

} // namespace strovel::test
