#pragma once

// Typed keys become text where they are delivered, not where the window system hands them to Qt: in the order typed
// and in the control that takes them, also for keys held while a window comes up (typed_keys.h). Where the desktop
// names an input method (QT_IM_MODULE: IBus or fcitx, for Japanese, Chinese, Korean, or dead keys on such a desktop)
// each key is handed to it there, and its preedit and committed text go to the control with the focus then; where it
// names none, the locale's compose sequences are composed there (key_compose.h).
//
// Qt hands a key to the input method as it reads it from the window system, before the program can hold it, and an
// input method such as IBus answers later and sends its text to whatever control has the focus by then. The
// application therefore starts with an input context of the program's own (InputMethodAtDelivery), which holds the
// desktop's, lets every key pass as it is read, and hands it to the desktop's as it is delivered (TypedText).

#include <qpa/qwindowsysteminterface_p.h>

#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

namespace strovel::controls {

class KeyComposer;

// Before the application is made: its input context is the program's, over the one the desktop names.
void InputMethodAtDelivery();
// Once it is made: programs started from the program get the desktop's input method again.
void InputMethodStarted();
// Whether keys go through the desktop's input method (it names one and it could be reached).
bool DesktopInputMethod();

// The control that takes what is typed while `focus` has the focus: the control itself, or, for a list that pops up
// over a box and stands for it (a file dialog's name completer), that box.
QObject* TypedInto(QObject* focus);

// What becomes of each key about to be delivered: the desktop's input method takes it, or the program composes it.
class TypedText {
public:
    TypedText();
    ~TypedText();
    TypedText(const TypedText&) = delete;
    TypedText& operator=(const TypedText&) = delete;

    // What becomes of the key. After a key the input method saw, the input after it waits until Answering() is false.
    enum class Fed {
        Deliver,   // goes on to Qt (the letter composed, where the key ends a compose sequence)
        Taken,     // taken into a compose sequence, or by the input method
        Answering, // the input method has it and answers later
    };
    Fed Feed(QWindowSystemInterfacePrivate::KeyEvent& key);
    // The input method has a key and has not answered yet (it hands an untaken key back as a key of its own), or what
    // it answered has still to act.
    bool Answering() const { return answering_.has_value() || settling_; }
    // Whether a key that Qt is about to act on is the key the input method has, handed back straight to Qt as not
    // taken (IBus): its answer.
    bool Returned(const QKeyEvent& event);
    // Whether a key event is like the one handed back last.
    bool LikeReturned(const QKeyEvent& event) const {
        return returned_ && returned_->Is(event.type(), event.timestamp(), event.nativeScanCode());
    }
    // Notes a key the window system read, as Qt is about to hand it over.
    void Read(QEvent::Type type, ulong timestamp, quint32 scanCode);
    // Whether a key that comes through the window system's queue is the input method's own, not one the window system
    // read: a key it handed back as not taken, or sent (fcitx does both through the queue). It is not the input
    // method's to take again, and goes on as it is.
    bool Own(const QWindowSystemInterfacePrivate::KeyEvent& key);
    // A key whose input-method call failed (the input method has gone) or was dropped: it is the program's to deliver,
    // as typed, in the order typed; it goes before the key the input method has now, if any.
    std::optional<QWindowSystemInterfacePrivate::KeyEvent> TakeUnanswered();
    bool Unanswered() const { return !unanswered_.empty(); }
    // Composes a key the input method did not take, as where none is set: whether it goes on to Qt.
    bool Compose(QWindowSystemInterfacePrivate::KeyEvent& key);
    // Runs once the input method has answered, or has not in time.
    std::function<void()> answered;

private:
    void Answered();
    void CallAnswered();
    void CallEnded(quint64 count, bool failed);
    void Unanswer(quint64 count, const QWindowSystemInterfacePrivate::KeyEvent& key);

    struct Pending {
        QEvent::Type type;
        ulong timestamp;
        quint32 scanCode;
        bool Is(QEvent::Type eventType, ulong eventTimestamp, quint32 eventScanCode) const;
    };
    std::unique_ptr<KeyComposer> composer_;
    std::optional<Pending> answering_;
    // The key the input method has, and whether a call of its for it failed.
    std::optional<QWindowSystemInterfacePrivate::KeyEvent> key_;
    bool failed_ = false;
    // Keys whose call failed, still to deliver, by their count.
    std::deque<std::pair<quint64, QWindowSystemInterfacePrivate::KeyEvent>> unanswered_;
    // Keys whose wait ended before their call did, by their count: the input method's, unless the call fails.
    std::map<quint64, QWindowSystemInterfacePrivate::KeyEvent> abandoned_;
    // The count of keys the input method has had to answer later (the last one's).
    quint64 fed_ = 0;
    // The input method answered at once; what it sent meanwhile has still to act.
    bool settling_ = false;
    // The keys the window system read that Qt has still to hand over (the last few hundred).
    std::deque<Pending> read_;
    // The key handed back last.
    std::optional<Pending> returned_;
    // The input method's calls still to answer the key (its D-Bus calls' watchers).
    std::vector<QPointer<QObject>> calls_;
    QTimer bound_;
};

} // namespace strovel::controls
