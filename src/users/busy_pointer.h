#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace strovel {

// The hourglass pointer for the life of a scope (the original's MousePointer = vbHourglass ...
// vbDefault); does nothing without a GUI application.
class BusyPointer {
public:
    BusyPointer() : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (active_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyPointer() {
        if (active_ && QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool active_;
};

} // namespace strovel
