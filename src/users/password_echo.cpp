/*
 * Masks chosen line edits through one event filter on the application. MaskPasswordBox puts a key
 * in a shared set, and the filter looks up each line edit that gets a Polish or Show event. A box
 * must therefore be registered before one of those events reaches it.
 */
#include "users/password_echo.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QSet>

namespace strovel {

namespace {

QSet<QString>& MaskedBoxes() {
    static QSet<QString> boxes;
    return boxes;
}

QString Key(const QString& formName, const QString& boxName) {
    return formName + QLatin1Char('/') + boxName;
}

// Watches the application's line edits as they are polished, before they first show.
class PasswordEchoFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Show gives a second chance to an edit whose key was registered after its Polish event.
        if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
                // Both names are read at event time and must equal the registered ones exactly,
                // case included.
                if (MaskedBoxes().contains(Key(edit->window()->objectName(), edit->objectName())))
                    edit->setEchoMode(QLineEdit::Password);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void MaskPasswordBox(const QString& formName, const QString& boxName) {
    static PasswordEchoFilter* filter = nullptr;
    // Without an application object the key is still stored, and a later call can install the
    // filter. The application, as parent, deletes it.
    if (!filter && QCoreApplication::instance()) {
        filter = new PasswordEchoFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    MaskedBoxes().insert(Key(formName, boxName));
}

} // namespace strovel
