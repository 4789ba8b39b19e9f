#pragma once

// What a box holds, and what typing into it is to make of it. The sweep compares the text a box holds after keys
// typed through the window system with what the same characters make by the box's own rules (its mask, its maximum
// length, the selection it had as the first key came), worked out on a scratch box of the same kind: away from the
// way the keys come in, which is what is under test.

#include <QString>

class QWidget;

namespace strovel::controls {
class TextBox;
} // namespace strovel::controls

namespace strovel::test {

// A box's text and its selection (or caret: a length of 0).
struct BoxState {
    QString text;
    int start = 0;
    int length = 0;
};

// What a box takes: letters and digits, digits only (a mask of digit places, or a number as it holds), or nothing (no
// box, read-only).
enum class Takes { Nothing, Digits, Letters };
Takes WhatItTakes(const QWidget* widget);

// The box's model: a form's TextBox or MaskEdBox (nullptr for a box of Qt's own dialogs).
controls::TextBox* ModelOf(const QWidget* box);
// A one-line or multi-line box's text and selection, as the widget shows them.
BoxState StateOf(const QWidget* box);
QString TextOf(const QWidget* box);
// The text the box holds once `typed` has been typed into it from `from`, by the box's own rules: its mask and length
// worked out on a scratch box, then what its window makes of such a text (a box that shows its text in capitals),
// which the box's model is asked for and given back what it held.
QString AfterTyping(const QWidget* box, const BoxState& from, const QString& typed);

} // namespace strovel::test
