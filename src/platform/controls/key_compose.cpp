#include "platform/controls/key_compose.h"
#include "platform/controls/input_method.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace strovel::controls {

namespace {

// The locale whose compose sequences apply, as the environment names it.
const char* ComposeLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "C";
}

// Whether a control takes text input (a text box does, a button or a list does not): only there is a dead key the
// start of a letter.
bool TakesTextInput(QObject* object) {
    if (!object) return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(object, &query);
    return query.value(Qt::ImEnabled).toBool();
}

// The control a key goes to: the focused control of its window (the window in front when it names none). A list that
// pops up over a box (a completer's, a combo box's) takes the keys for the control it stands for: the completer's
// list for its box, which keeps composing.
QObject* KeyTarget(const QWindowSystemInterfacePrivate::KeyEvent& key) {
    if (QWidget* popup = QApplication::activePopupWidget())
        return TypedInto(popup->focusWidget() ? popup->focusWidget() : popup);
    QWindow* window = key.window && !(key.flags & QWindowSystemInterfacePrivate::WindowSystemEvent::NullWindow)
                          ? key.window.data()
                          : QGuiApplication::focusWindow();
    return window ? window->focusObject() : nullptr;
}

} // namespace

struct KeyComposer::Table {
    xkb_context* context = nullptr;
    xkb_compose_table* table = nullptr;
    xkb_compose_state* state = nullptr;
    // The control the sequence being composed began in.
    QPointer<QObject> target;

    Table() {
        context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (context) table = xkb_compose_table_new_from_locale(context, ComposeLocale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (table) state = xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS);
    }
    ~Table() {
        xkb_compose_state_unref(state);
        xkb_compose_table_unref(table);
        xkb_context_unref(context);
    }
};

KeyComposer::KeyComposer() = default;
KeyComposer::~KeyComposer() = default;

bool KeyComposer::Deliverable(QWindowSystemInterfacePrivate::KeyEvent& key) {
    if (key.keyType != QEvent::KeyPress || key.nativeVirtualKey == 0) return true;
    QObject* target = KeyTarget(key);
    if (!TakesTextInput(target)) return true;
    if (!table_) table_ = std::make_unique<Table>();
    xkb_compose_state* state = table_->state;
    if (!state) return true;
    // A sequence begun in another control does not go on in this one.
    if (table_->target != target) {
        xkb_compose_state_reset(state);
        table_->target = target;
    }
    xkb_compose_state_feed(state, key.nativeVirtualKey);
    switch (xkb_compose_state_get_status(state)) {
    case XKB_COMPOSE_COMPOSING:
        return false;
    case XKB_COMPOSE_COMPOSED: {
        char text[64];
        xkb_compose_state_get_utf8(state, text, sizeof text);
        key.unicode = QString::fromUtf8(text);
        key.nativeVirtualKey = xkb_compose_state_get_one_sym(state);
        key.key = key.unicode.isEmpty() ? int(Qt::Key_unknown) : int(key.unicode.at(0).toUpper().unicode());
        xkb_compose_state_reset(state);
        return true;
    }
    case XKB_COMPOSE_CANCELLED:
        // The key that ended a sequence with nothing to compose goes on as typed; the dead key before it is dropped.
        xkb_compose_state_reset(state);
        return true;
    case XKB_COMPOSE_NOTHING:
    default:
        return true;
    }
}

} // namespace strovel::controls
