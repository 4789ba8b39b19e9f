#pragma once

// One opening and closing of a window, as the parts of the window sweep (window_sweep*.cpp) share it.

#include "key_census.h"
#include "sweep_windows.h"
#include "window_sweep.h"

#include <QApplication>

namespace strovel::test {

// What one opening and closing found.
struct WindowSweep::Cycle {
    Opening opening;
    Round round;
    int index = 0;
    QString label;
    // The windows shown as the cycle began, and as the opening began (after its path).
    std::vector<QPointer<QWidget>> start;
    std::vector<QPointer<QWidget>> before;
    QPointer<QWidget> below;
    QString belowName;
    // The control that had the focus in the window below as the opening began.
    QPointer<QWidget> belowFocus;
    // The windows that came up since the opening, in the order they came.
    std::vector<QPointer<QWidget>> appeared;
    QPointer<QWidget> top;
    QString topName;
    QPointer<QWidget> belowClose;
    QPointer<QWidget> belowCloseFocus;
    Closing closing;
    QString pointerSeen;
    size_t shownBeforeClose = 0;
    // The keys typed at once as it opens (xdotool's names), the text they make where they are text, and the keys
    // of them that reach a control as keys (a dead key and its letter reach it as composed text).
    QStringList keys;
    QString text;
    std::vector<int> watched;
    // A prompt asked directly: its keys are being typed.
    bool asked = false;
    QStringList notes;

    void Look() {
        for (QWidget* w : ShownWindows())
            if (!Contains(before, w) && !Contains(appeared, w)) appeared.emplace_back(w);
    }
    // The window in front of those that came up: the modal window on top, else the last one still shown.
    QWidget* Front() const {
        if (QWidget* modal = QApplication::activeModalWidget())
            for (const QPointer<QWidget>& w : appeared)
                if (w == modal) return modal;
        for (auto it = appeared.rbegin(); it != appeared.rend(); ++it)
            if (!Gone(*it)) return *it;
        return nullptr;
    }
};

} // namespace strovel::test
