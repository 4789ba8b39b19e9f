/*
 * Pushes wait cursors onto Qt's application-wide override stack and empties that stack again, so
 * one restore undoes any number of nested calls.
 */
#include "foundation/mousepointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace strovel {

namespace {
bool HaveScreen() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
} // namespace

void ShowHourglass() {
    if (HaveScreen()) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void RestoreNormalPointer() {
    if (!HaveScreen()) return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace strovel
