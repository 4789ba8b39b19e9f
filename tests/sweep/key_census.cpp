/*
 * Records where watched key presses and text committed by an input method arrive, as seen by an
 * event filter on the application. Watch sets the keys and clears the records; eventFilter then
 * fills them as events come, and Before, LeftWith, Last and Summary read them back. The filter
 * returns false on each path, so it observes events without holding any up. Records are keyed by
 * widget pointer and also keep window and control names as text.
 */
#include "key_census.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMdiSubWindow>

#include <algorithm>

namespace strovel::test {

// The subwindow test is needed because a QMdiSubWindow inside its area is a child widget:
// isWindow() is false for it, and the walk would go on to the main window.
QWidget* WindowOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w)) return w;
        if (w->isWindow()) return w;
    }
    return nullptr;
}

QString WindowName(const QWidget* window) {
    if (!window) return QStringLiteral("(none)");
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(window))
        return sub->widget() ? WindowName(sub->widget()) : QStringLiteral("QMdiSubWindow");
    const QString name = window->objectName();
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) return name;
    return QString::fromLatin1(window->metaObject()->className());
}

std::vector<int> PlainKeys(const QStringList& names) {
    std::vector<int> keys;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        if (name.startsWith(QLatin1String("dead_"))) {
            // The name after a dead key is skipped too, as the pair arrives as one composed text:
            // F, o, r, dead_circumflex, e, t gives the keys F, O, R and T.
            ++i;
            continue;
        }
        const QKeySequence key(name);
        if (!key.isEmpty()) keys.push_back(key[0].key());
    }
    return keys;
}

QString ControlName(const QWidget* widget) {
    if (!widget) return QStringLiteral("(none)");
    const QString name = widget->objectName();
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) return name;
    return QString::fromLatin1(widget->metaObject()->className());
}

KeyCensus::KeyCensus() {
    // Installed before the program's key holder (which the first command creates), it sees keys after the holder:
    // a key held is seen when it is sent on.
    qApp->installEventFilter(this);
}

KeyCensus::~KeyCensus() {
    qApp->removeEventFilter(this);
}

namespace {

// Whether a widget is a box that shows a text typed into it.
bool IsBox(const QObject* widget) {
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

} // namespace

// An empty list also stops the recording of composed texts, though not of the text left at focus
// out. The maps must be cleared, since a new widget can get the address of a destroyed one.
void KeyCensus::Watch(std::vector<int> keys) {
    watched_ = std::move(keys);
    keys_.clear();
    composed_.clear();
    before_.clear();
    left_.clear();
    lastEvent_ = nullptr;
    arrivals_.Restart();
}

std::optional<BoxState> KeyCensus::Before(const QWidget* box) const {
    const auto it = before_.find(box);
    return it == before_.end() ? std::nullopt : std::optional<BoxState>(it->second);
}

std::optional<QString> KeyCensus::LeftWith(const QWidget* box) const {
    const auto it = left_.find(box);
    return it == left_.end() ? std::nullopt : std::optional<QString>(it->second);
}

// The result points into keys_, so it must not be used after the next Watch.
const KeyCensus::Key* KeyCensus::Last(int key) const {
    for (auto it = keys_.rbegin(); it != keys_.rend(); ++it)
        if (it->key == key) return &*it;
    return nullptr;
}

// Counts keep the order in which places were first reached; three presses in one box read as "3 to
// QFileDialog (fileNameEdit)".
QString KeyCensus::Summary() const {
    std::vector<std::pair<QString, int>> counts;
    for (const Key& k : keys_) {
        const QString where = k.windowName + " (" + k.control + ")";
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == where; });
        if (it == counts.end())
            counts.emplace_back(where, 1);
        else
            ++it->second;
    }
    QStringList parts;
    for (const auto& [where, n] : counts)
        parts << QString::number(n) + " to " + where;
    for (const Composed& c : composed_)
        parts << "composed " + c.text + " to " + c.windowName + " (" + c.control + ")";
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(", ");
}

bool KeyCensus::eventFilter(QObject* watched, QEvent* event) {
    // An application filter also sees events for objects that are not widgets, such as QWindow,
    // for which the cast below would be invalid.
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusOut && IsBox(widget)) {
        // Taken before the widget handles the event; a later focus out overwrites it.
        left_[widget] = TextOf(widget);
        return false;
    }
    if (event->type() == QEvent::InputMethod) {
        const QString text = static_cast<const QInputMethodEvent*>(event)->commitString();
        // Events that only change the preedit commit nothing and are passed over.
        if (text.isEmpty() || watched_.empty()) return false;
        // The filter runs before delivery, so this is the box without the new text; only the first
        // state since Watch is kept.
        if (IsBox(widget) && !before_.count(widget)) before_[widget] = StateOf(widget);
        QWidget* window = WindowOf(widget);
        composed_.push_back({text, widget, WindowName(window), ControlName(widget)});
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* press = static_cast<const QKeyEvent*>(event);
    if (std::find(watched_.begin(), watched_.end(), press->key()) == watched_.end()) return false;
    // The same key going on to the parents of the widget that left it.
    if (event == lastEvent_ && press->key() == lastKey_ && press->timestamp() == lastTimestamp_) return false;
    lastEvent_ = event;
    lastKey_ = press->key();
    lastTimestamp_ = press->timestamp();
    if (IsBox(widget) && !before_.count(widget)) before_[widget] = StateOf(widget);
    QWidget* window = WindowOf(widget);
    const auto* sub = qobject_cast<QMdiSubWindow*>(window);
    Key key{press->key(),        press->timestamp(), window, WindowName(window), widget, ControlName(widget),
            widget == window || (sub && widget == sub->widget())};
    // A key seen again (held and sent on, as the window system's same key) counts where it went last.
    for (Key& seen : keys_)
        if (seen.key == key.key && seen.timestamp == key.timestamp && key.timestamp != 0) {
            seen = key;
            return false;
        }
    keys_.push_back(key);
    return false;
}

} // namespace strovel::test
