#pragma once

// Keys the operator types while the window in front changes belong to the window that comes to the front next, in
// the order typed, whatever the delay; the activation goes there with them.
//
// Two things begin such a hand-over. A window may be asked for: a menu item or toolbar button runs, a modal show
// starts, a message is about to be shown. Or the window that has the keys closes. From then on every key typed is
// held: also those a handler would otherwise take into the window below while it builds the new one, and those the
// window system still gave the closing window. The held keys go to the first window that comes to the front and
// takes the keyboard, whatever its kind (a form once its first Activate has run; a message box, input box, file,
// folder or colour dialog as it comes up). When an ask ends with no window come up, they go on to where the focus
// is then.
//
// A window that closes while it has the keys gives them, and the activation, to the window that has the activation
// next before it leaves the screen, so that the window system never has nobody to give a key to: the modal window
// it stood over while one is up, else the window shown or made active last (the report preview, shown while a
// dialog was up, before the window the dialog stood over).
//
// Clicks made while keys are held wait behind them: input acts in the order it was made. Held input is sent on as
// the window system's own, one event at a time.

#include <QStringList>

class QWidget;

namespace strovel::controls {

class TypedKeys;

// Starts watching the windows and the keys; the program's application does this as it starts.
void WatchTypedKeys();

// For its life a window may be asked for. Asks nest; the keys held from the outermost one wait for the first window
// that comes up inside it. An ask runs in the window in front, or in the window named: the window that the window
// system asks to close (the program may have heard meanwhile that no window is active, the window manager having
// taken the keyboard for its close key for a moment).
class WindowAsked {
public:
    explicit WindowAsked(QWidget* runsIn = nullptr);
    ~WindowAsked();
    WindowAsked(const WindowAsked&) = delete;
    WindowAsked& operator=(const WindowAsked&) = delete;

private:
    TypedKeys* keys_;
};

// For its life, the window in front takes the keys typed, also while a command, click or key that it runs is still
// acting (keys typed meanwhile would wait for what it does): a window that stays up, busy with the unit, and takes
// Cancel (Esc) meanwhile.
class WindowTakesKeys {
public:
    WindowTakesKeys();
    ~WindowTakesKeys();
    WindowTakesKeys(const WindowTakesKeys&) = delete;
    WindowTakesKeys& operator=(const WindowTakesKeys&) = delete;
};

// Whether the keys typed now are held for the window that comes to the front next (a menu key among them is no
// shortcut then).
bool TypedKeysHeld();
// Whether input the window system handed over has still to act: held for a window, waiting for a click made before
// it, or for the input method's answer to a key before it.
bool TypedInputWaits();

// What the program asked of the desktop's input method lately (the last 128 calls, oldest first), each after the
// time of day it was asked ("hh:mm:ss.zzz"): "reset", "commit" ("commit, kept": not passed on, a list over the box),
// "update" and its queries, "focus" and the object ("focus none": the window lost the keyboard), "action", "key press"
// or "key release" and its scan code (handed over, its answer awaited), "answered", "call failed", "bound ended" (no
// answer in time), for an account of a composition that went wrong.
QStringList InputMethodAsked();

// A form's modal window being shown (its dialog about to run): it is asked for, and takes held keys once its first
// Activate has run (Activated), so that they reach the control that Activate focused.
class ModalWindowKeys {
public:
    explicit ModalWindowKeys(QWidget* dialog);
    ~ModalWindowKeys();
    ModalWindowKeys(const ModalWindowKeys&) = delete;
    ModalWindowKeys& operator=(const ModalWindowKeys&) = delete;
    void Activated();

private:
    WindowAsked asked_;
    QWidget* dialog_;
};

} // namespace strovel::controls
