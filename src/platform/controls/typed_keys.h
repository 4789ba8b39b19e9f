#pragma once

// Keys the operator types once a modal window has been asked for belong to that window. From the moment a window
// may be asked for (a menu item or toolbar button runs, a modal show starts, a message is about to be shown) every
// key typed is held: also those a handler would otherwise take into the window below while it builds the new one.
// The held keys go to the modal window that comes up first, in the order typed, once its first Activate has run
// and, on X11, the window has the focus; when none has come up by the time the asking ends, they go on to where
// the focus is then. On X11 the keys are held as the window system's events and sent again through it, so that a
// key typed while the held ones are on their way follows them.

class QWidget;

namespace strovel::controls {

class TypedKeys;

// For its life a modal window may be asked for. Asks nest; the keys held from the outermost one wait for the first
// modal window that comes up inside it.
class WindowAsked {
public:
    WindowAsked();
    ~WindowAsked();
    WindowAsked(const WindowAsked&) = delete;
    WindowAsked& operator=(const WindowAsked&) = delete;

private:
    TypedKeys* keys_;
};

// Whether the keys typed now are held for a window being asked for (a menu key among them is no shortcut then).
bool TypedKeysHeld();

// A modal window being shown (its dialog about to run): it takes the keys held for the window being asked for, and
// gets them once its first Activate has run (Activated) and, on X11, it has the focus.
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
