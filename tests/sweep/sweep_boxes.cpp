/*
 * Finds the boxes of a window that can be typed into, takes and restores the texts of its boxes,
 * and closes windows a case brought up. The texts go through the form's models, while the widgets
 * tell what is on the screen and in which order.
 */
#include "sweep_boxes.h"

#include "platform/controls/form.h"
#include "platform/controls/text_controls.h"
#include "sweep_windows.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace strovel::test {

std::vector<QPointer<QWidget>> Boxes(QWidget* window) {
    std::vector<QPointer<QWidget>> boxes;
    controls::Form* form = FormOf(window);
    QWidget* shown = Shown(window);
    if (!form || !shown) return boxes;
    std::vector<QWidget*> candidates;
    for (controls::Control* c : form->Controls()) {
        if (c->kind() != controls::Kind::TextBox && c->kind() != controls::Kind::MaskEdBox) continue;
        const auto* box = static_cast<controls::TextBox*>(c);
        QWidget* w = shown->findChild<QWidget*>(box->objectName());
        if (w && w->isVisible() && w->isEnabled() && !box->Locked() && box->CanFocus() &&
            (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)))
            candidates.push_back(w);
    }
    // The form lists its controls in an order of its own; the focus chain gives the tab order. It
    // is a ring, so the walk ends when it is back at `shown`.
    for (QWidget* w = shown->nextInFocusChain(); w && w != shown; w = w->nextInFocusChain())
        if (std::find(candidates.begin(), candidates.end(), w) != candidates.end() && !Contains(boxes, w))
            boxes.emplace_back(w);
    return boxes;
}

Held HeldBy(QWidget* window) {
    Held held;
    if (controls::Form* form = FormOf(window))
        for (controls::Control* c : form->Controls())
            if (c->kind() == controls::Kind::TextBox || c->kind() == controls::Kind::MaskEdBox)
                held.emplace_back(static_cast<controls::TextBox*>(c), static_cast<controls::TextBox*>(c)->Text());
    return held;
}

void PutBack(const QPointer<QWidget>& window, const Held& held) {
    if (window)
        for (const auto& [box, text] : held)
            if (box->Text() != text) box->SetText(text);
}

bool CameUpGone(const std::vector<QPointer<QWidget>>& before, QElapsedTimer& clock) {
    for (QWidget* w : ShownWindows())
        if (!Contains(before, w)) {
            // An invalid clock means that no close was asked yet. After that a window still there
            // is asked again once more than 500 ms have gone by, so a caller that polls does not
            // close it at each poll.
            if (!clock.isValid() || clock.elapsed() > 500) {
                clock.start();
                CloseWindow(w);
            }
            return false;
        }
    return true;
}

} // namespace strovel::test
