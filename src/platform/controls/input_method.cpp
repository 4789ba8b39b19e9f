// Built with QT_STATICPLUGIN (CMakeLists.txt): the program's input context is a plugin linked into the program.
#include "platform/controls/input_method.h"
#include "platform/controls/key_compose.h"
#include "platform/controls/typed_keys.h"

#include <QApplication>
#include <QDBusAbstractInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qobject_p_p.h>
#include <QtPlugin>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatforminputcontextfactory_p.h>
#include <qpa/qplatforminputcontextplugin_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace strovel::controls {

namespace {

// The key that names the program's input context to Qt (QT_IM_MODULE), and what the desktop set there.
constexpr char kKey[] = "strovel";
struct DesktopSetting {
    bool set = false;
    QByteArray value;
};
DesktopSetting& Desktop() {
    static DesktopSetting setting;
    return setting;
}

// How long the program waits for the input method to answer a key before it goes on with the input after it, which
// meets the input method in order: one that has stopped answering must not stop the keyboard, and one on a busy
// machine may take seconds.
constexpr int kAnswerMs = 10000;
// Marks an input method's call the program waits on.
constexpr char kWatched[] = "strovelWatched";

// The objects whose signals the input context takes.
std::vector<QObject*> SendersTo(QObject* receiver) {
    std::vector<QObject*> senders;
    const QObjectPrivate::ConnectionData* connections = QObjectPrivate::get(receiver)->connections.loadRelaxed();
    for (const QObjectPrivate::Connection* c = connections ? connections->senders : nullptr; c; c = c->next)
        if (std::find(senders.begin(), senders.end(), c->sender) == senders.end()) senders.push_back(c->sender);
    return senders;
}

// The input method's calls wait for its answer as long as its connection lives, as the key waits in its queue: at
// D-Bus's own 25 s a daemon that is only slow (stopped a while, or busy) would have the call fail while it still has
// the key, which it then acts on (its text) or hands back to a call no longer there (the key lost). Its calls are
// made through the D-Bus interfaces whose signals it takes; they fail now only where the connection goes.
void CallsWaitWhileConnected(QObject* desktop) {
    for (QObject* sender : SendersTo(desktop))
        if (auto* proxy = qobject_cast<QDBusAbstractInterface*>(sender))
            proxy->setTimeout(std::numeric_limits<int>::max());
}

// The calls of every connection the input context makes wait so: of the one it made as it was made, and of each it
// makes again when its daemon has come back, at the end of a timer it starts as the daemon's address file changes, or
// as the daemon appears on the bus (through a portal). The timer and the bus watcher tell the input context; the calls
// are made to wait right after it has acted on them, not on every key.
void CallsWaitForEachConnection(QObject* desktop) {
    CallsWaitWhileConnected(desktop);
    const auto again = [desktop] { CallsWaitWhileConnected(desktop); };
    for (QObject* sender : SendersTo(desktop))
        if (auto* timer = qobject_cast<QTimer*>(sender))
            QObject::connect(timer, &QTimer::timeout, desktop, again);
        else if (auto* watcher = qobject_cast<QDBusServiceWatcher*>(sender))
            QObject::connect(watcher, &QDBusServiceWatcher::serviceRegistered, desktop, again);
}

// The calls the program made of the input method lately, in a ring that the next one overwrites the oldest of.
struct Asked {
    qint64 at = 0; // milliseconds since the epoch
    const char* what = nullptr;
    quint64 value = 0;
    QString object;
};
struct AskedRing {
    std::array<Asked, 128> calls;
    size_t next = 0;
};
AskedRing& Ring() {
    static AskedRing ring;
    return ring;
}
void Note(const char* what, quint64 value = 0, QString object = {}) {
    AskedRing& ring = Ring();
    ring.calls[ring.next % ring.calls.size()] = {QDateTime::currentMSecsSinceEpoch(), what, value, std::move(object)};
    ++ring.next;
}

// Whether a list that stands for the box with the focus (a completer's) is coming up or going.
bool ListOverFocusedBox() {
    QWidget* box = QApplication::focusWidget();
    if (!box) return false;
    if (QWidget* popup = QApplication::activePopupWidget(); popup && TypedInto(popup) == box) return true;
    const QWindow* focus = QGuiApplication::focusWindow();
    const QWidgetList windows = QApplication::topLevelWidgets();
    return focus && std::any_of(windows.begin(), windows.end(), [focus, box](QWidget* w) {
               return w->windowHandle() == focus && w->windowType() == Qt::Popup && TypedInto(w) == box;
           });
}

// The application's input context: the desktop's one (none where it names none or it cannot be reached), to which it
// passes everything but the keys as the window system hands them over; those go on as they are, and meet the
// desktop's one as they are delivered (TypedText).
class DeliveryContext : public QPlatformInputContext {
public:
    explicit DeliveryContext(const QString& desktop) {
        const QString name = desktop.section(u':', 0, 0).toLower();
        // Qt's own composing ("compose", also its default) and "none" are no desktop input method: the program
        // composes instead.
        if (!desktop.isEmpty() && name != QLatin1String("compose") && name != QLatin1String("none") &&
            name != QLatin1String(kKey))
            desktop_.reset(QPlatformInputContextFactory::create(desktop));
        if (desktop_) {
            CallsWaitForEachConnection(desktop_.get());
            QCoreApplication::instance()->installEventFilter(this);
        }
        instance_ = this;
    }
    ~DeliveryContext() override {
        if (instance_ == this) instance_ = nullptr;
    }

    static QPlatformInputContext* DesktopOne() { return instance_ ? instance_->desktop_.get() : nullptr; }

    bool isValid() const override { return true; }
    bool hasCapability(Capability capability) const override {
        return desktop_ ? desktop_->hasCapability(capability) : QPlatformInputContext::hasCapability(capability);
    }
    void reset() override {
        if (!desktop_) return;
        Note("reset");
        desktop_->reset();
    }
    // Qt commits what the input method holds when the focus moves to another window; a list that pops up over the box
    // with the focus, or goes, is no such move: what the box composes goes on.
    void commit() override {
        if (!desktop_) return;
        const bool kept = ListOverFocusedBox();
        Note(kept ? "commit, kept" : "commit");
        if (!kept) desktop_->commit();
    }
    void update(Qt::InputMethodQueries queries) override {
        if (!desktop_) return;
        Note("update", quint64(queries));
        desktop_->update(queries);
    }
    void invokeAction(QInputMethod::Action action, int cursorPosition) override {
        if (!desktop_) return;
        Note("action", quint64(action));
        desktop_->invokeAction(action, cursorPosition);
    }
    // Keys pass as the window system hands them over.
    bool filterEvent(const QEvent*) override { return false; }
    QRectF keyboardRect() const override { return desktop_ ? desktop_->keyboardRect() : QRectF(); }
    bool isAnimating() const override { return desktop_ && desktop_->isAnimating(); }
    void showInputPanel() override {
        if (desktop_) desktop_->showInputPanel();
    }
    void hideInputPanel() override {
        if (desktop_) desktop_->hideInputPanel();
    }
    bool isInputPanelVisible() const override { return desktop_ && desktop_->isInputPanelVisible(); }
    QLocale locale() const override { return desktop_ ? desktop_->locale() : QPlatformInputContext::locale(); }
    Qt::LayoutDirection inputDirection() const override {
        return desktop_ ? desktop_->inputDirection() : QPlatformInputContext::inputDirection();
    }
    void setFocusObject(QObject* object) override {
        if (!desktop_) return;
        Note("focus", 0, object ? object->objectName() + ":" + object->metaObject()->className() : QString());
        desktop_->setFocusObject(object);
    }

    // A list popped up over a box (a completer's) stands for the box: what the input method asks of it the box
    // answers (that it takes text, where its caret is), and the list hands the input method's text on to the box.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::InputMethodQuery) return false;
        QObject* box = TypedInto(watched);
        if (box == watched) return false;
        QCoreApplication::sendEvent(box, event);
        return true;
    }

private:
    std::unique_ptr<QPlatformInputContext> desktop_;
    static DeliveryContext* instance_;
};

DeliveryContext* DeliveryContext::instance_ = nullptr;

} // namespace

class DeliveryContextPlugin : public QPlatformInputContextPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "input_method.json")
public:
    QPlatformInputContext* create(const QString& key, const QStringList& parameters) override {
        if (key.compare(QLatin1String(kKey), Qt::CaseInsensitive) != 0) return nullptr;
        return new DeliveryContext(parameters.join(u':'));
    }
};

void InputMethodAtDelivery() {
    const QByteArray now = qgetenv("QT_IM_MODULE");
    if (now == kKey || now.startsWith(QByteArray(kKey) + ':')) return;
    Desktop() = {qEnvironmentVariableIsSet("QT_IM_MODULE"), now};
    qputenv("QT_IM_MODULE", now.isEmpty() ? QByteArray(kKey) : QByteArray(kKey) + ':' + now);
}

void InputMethodStarted() {
    if (Desktop().set)
        qputenv("QT_IM_MODULE", Desktop().value);
    else
        qunsetenv("QT_IM_MODULE");
}

QObject* TypedInto(QObject* focus) {
    auto* widget = qobject_cast<QWidget*>(focus);
    if (!widget || widget->window()->windowType() != Qt::Popup) return focus;
    QWidget* box = widget->window();
    while (QWidget* proxy = box->focusProxy())
        box = proxy;
    return box == widget->window() ? focus : box;
}

bool DesktopInputMethod() {
    return DeliveryContext::DesktopOne() != nullptr;
}

QStringList InputMethodAsked() {
    const AskedRing& ring = Ring();
    QStringList asked;
    for (size_t i = ring.next > ring.calls.size() ? ring.next - ring.calls.size() : 0; i < ring.next; ++i) {
        const Asked& call = ring.calls[i % ring.calls.size()];
        QString line = QDateTime::fromMSecsSinceEpoch(call.at).toString(QStringLiteral("hh:mm:ss.zzz ")) +
                       QLatin1String(call.what);
        if (call.value) line += QStringLiteral(" 0x%1").arg(call.value, 0, 16);
        if (qstrcmp(call.what, "focus") == 0)
            line += ' ' + (call.object.isEmpty() ? QStringLiteral("none") : call.object);
        asked << line;
    }
    return asked;
}

TypedText::TypedText() {
    bound_.setSingleShot(true);
    QObject::connect(&bound_, &QTimer::timeout, [this] {
        Note("bound ended");
        // The input after the key goes on; the key is the input method's still, unless its call fails after all.
        if (key_ && !failed_ && !calls_.empty()) abandoned_.emplace(fed_, *key_);
        Answered();
    });
}

TypedText::~TypedText() = default;

TypedText::Fed TypedText::Feed(QWindowSystemInterfacePrivate::KeyEvent& key) {
    using SystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
    QPlatformInputContext* desktop = DeliveryContext::DesktopOne();
    if (!desktop) return Compose(key) ? Fed::Deliver : Fed::Taken;
    // The input method speaks to the control with the focus: a key for another window goes on as it is. While a list
    // pops up, every key goes to it, whichever window it was read for.
    if (!(key.flags & SystemEvent::NullWindow) && key.window != QGuiApplication::focusWindow() &&
        !QApplication::activePopupWidget())
        return Fed::Deliver;
    QKeyEvent event(key.keyType, key.key, key.modifiers, key.nativeScanCode, key.nativeVirtualKey, key.nativeModifiers,
                    key.unicode, key.repeat, ushort(key.repeatCount));
    event.setTimestamp(key.timestamp);
    const bool taken = desktop->filterEvent(&event);
    // An input method over D-Bus (IBus, fcitx) answers later, through a watcher of the call it made for the key: its
    // text comes before the answer, and a key it did not take comes back as the answer. A call that fails (the input
    // method has gone, or its connection), or that is dropped unanswered, drops the key: it goes on as typed, also
    // where the wait for it ended before.
    const quint64 count = fed_ + 1;
    for (QDBusPendingCallWatcher* call :
         taken ? desktop->findChildren<QDBusPendingCallWatcher*>() : QList<QDBusPendingCallWatcher*>()) {
        if (call->property(kWatched).isValid()) continue;
        call->setProperty(kWatched, 1);
        calls_.emplace_back(call);
        const auto finished = std::make_shared<bool>(false);
        QObject::connect(call, &QDBusPendingCallWatcher::finished, &bound_, [this, call, count, finished] {
            *finished = true;
            call->setProperty(kWatched, 2);
            CallEnded(count, call->isError());
        });
        QObject::connect(call, &QObject::destroyed, &bound_, [this, count, finished] {
            if (!*finished) CallEnded(count, true);
        });
    }
    if (calls_.empty()) {
        // It answered at once (its answer had come by the time it asked): what it sent for the key (its text, its
        // preedit) waits among the program's posted events still, and acts before the input after the key.
        settling_ = true;
        QTimer::singleShot(0, &bound_, [this] {
            settling_ = false;
            if (!answering_ && answered) answered();
        });
        // One it did not take at once (also where it has gone and knows it) is composed as typed.
        return taken ? Fed::Taken : Compose(key) ? Fed::Deliver : Fed::Taken;
    }
    Note(key.keyType == QEvent::KeyRelease ? "key release" : "key press", key.nativeScanCode);
    answering_ = Pending{key.keyType, key.timestamp, key.nativeScanCode};
    key_ = key;
    failed_ = false;
    fed_ = count;
    bound_.start(kAnswerMs);
    return Fed::Answering;
}

bool TypedText::Pending::Is(QEvent::Type eventType, ulong eventTimestamp, quint32 eventScanCode) const {
    const QEvent::Type pressed = eventType == QEvent::ShortcutOverride ? QEvent::KeyPress : eventType;
    return pressed == type && eventTimestamp == timestamp && eventScanCode == scanCode;
}

bool TypedText::Returned(const QKeyEvent& event) {
    if (!answering_ || !answering_->Is(event.type(), event.timestamp(), event.nativeScanCode())) return false;
    returned_ = answering_;
    Answered();
    return true;
}

void TypedText::Read(QEvent::Type type, ulong timestamp, quint32 scanCode) {
    if (!DesktopInputMethod()) return;
    read_.push_back({type, timestamp, scanCode});
    if (read_.size() > 256) read_.pop_front();
}

bool TypedText::Own(const QWindowSystemInterfacePrivate::KeyEvent& key) {
    if (!DesktopInputMethod() || QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    const auto read = std::find_if(read_.begin(), read_.end(), [&key](const Pending& k) {
        return k.Is(key.keyType, key.timestamp, key.nativeScanCode);
    });
    if (read == read_.end()) return true;
    read_.erase(read_.begin(), read + 1);
    return false;
}

// A call of the input method's for the key `count` has ended. A failure drops that key: the key waited for goes on
// once the wait ends, one whose wait ended before goes on now (the input method has not acted on it, nor will).
void TypedText::CallEnded(quint64 count, bool failed) {
    if (failed) Note("call failed", count);
    if (answering_ && count == fed_) {
        if (failed) failed_ = true;
        CallAnswered();
        return;
    }
    const auto abandoned = abandoned_.find(count);
    if (abandoned == abandoned_.end()) return;
    if (failed) Unanswer(count, abandoned->second);
    abandoned_.erase(abandoned);
    if (failed && answered) answered();
}

void TypedText::Unanswer(quint64 count, const QWindowSystemInterfacePrivate::KeyEvent& key) {
    const auto later = std::find_if(unanswered_.begin(), unanswered_.end(),
                                    [count](const auto& waiting) { return waiting.first > count; });
    unanswered_.emplace(later, count, key);
}

// A call of the input method's for the key has been answered. The keys it handed back or sent through the window
// system's queue (fcitx) are part of its answer: they are taken from there first.
void TypedText::CallAnswered() {
    std::erase_if(calls_, [](const QPointer<QObject>& c) { return c.isNull() || c->property(kWatched).toInt() == 2; });
    if (!calls_.empty() || !answering_) return;
    // The flush may hand the input method the next key as well: its answer is still to come.
    const quint64 key = fed_;
    QWindowSystemInterface::flushWindowSystemEvents();
    if (answering_ && fed_ == key) Answered();
}

bool TypedText::Compose(QWindowSystemInterfacePrivate::KeyEvent& key) {
    if (!composer_) composer_ = std::make_unique<KeyComposer>();
    return composer_->Deliverable(key);
}

std::optional<QWindowSystemInterfacePrivate::KeyEvent> TypedText::TakeUnanswered() {
    if (unanswered_.empty()) return std::nullopt;
    std::optional<QWindowSystemInterfacePrivate::KeyEvent> key(std::move(unanswered_.front().second));
    unanswered_.pop_front();
    return key;
}

void TypedText::Answered() {
    if (answering_) Note("answered");
    if (failed_ && key_) Unanswer(fed_, *key_);
    failed_ = false;
    key_.reset();
    answering_.reset();
    calls_.clear();
    bound_.stop();
    if (answered) answered();
}

} // namespace strovel::controls

Q_IMPORT_PLUGIN(DeliveryContextPlugin)

#include "input_method.moc"
