/*
 * Reads the text and selection of a drawn box and predicts what typed characters will make of it
 * without sending any keys. A widget is first narrowed to the line that is really edited, then
 * matched by object name to its model in the form that owns it. With a model, the typing is
 * replayed on a scratch control that has copied the model's limits, and the result then passes
 * through the real model for its window's own changes. Without one, a scratch QLineEdit or a plain
 * text replacement does the work.
 */
#include "box_text.h"

#include "key_census.h"
#include "platform/controls/form.h"
#include "platform/controls/text_controls.h"
#include "sweep_windows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace strovel::test {

namespace {

// The line of an editable combo box, which has the focus in its place.
const QWidget* LineOf(const QWidget* widget) {
    // A combo box that is not editable gives nullptr, which the callers' casts turn into "takes
    // nothing" or an empty state.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable() ? combo->lineEdit() : nullptr;
    return widget;
}

// Whether a mask has a place that takes a letter.
bool MaskTakesLetters(const QString& mask) {
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == '\\') {
            // A backslash makes the next character a literal, so both are passed over: in `\A##`
            // the A does not count and the answer is false.
            ++i;
            continue;
        }
        if (QStringLiteral("Aa?&C").contains(c)) return true;
    }
    return false;
}

// The scratch boxes the typing is worked out on: a form of their own, never shown.
class ScratchForm : public controls::Form {
public:
    ScratchForm() : Form(QStringLiteral("sweepScratch")) {}
    controls::TextBox text{*this, QStringLiteral("txtScratch")};
    controls::MaskEdBox masked{*this, QStringLiteral("medScratch")};
};

// What the box's window makes of a text in it (its Change may set it otherwise): the model is given the text and then
// what it held back.
QString ByItsWindow(controls::TextBox* model, const QString& text) {
    const QString held = model->Text();
    // Text the model already holds is not set again, so its window is not disturbed for nothing.
    if (text == held) return text;
    // Stands as the answer if the model refuses the text by throwing.
    QString made = text;
    try {
        model->SetText(text);
        made = model->Text();
        model->SetText(held);
    } catch (const std::exception&) {
    }
    return made;
}

} // namespace

controls::TextBox* ModelOf(const QWidget* box) {
    if (!box) return nullptr;
    controls::Form* form = FormOf(WindowOf(const_cast<QWidget*>(box)));
    // The lookup is by object name, so a box is found only while its widget and its control share
    // that name.
    controls::Control* c = form ? form->FindByObjectName(box->objectName()) : nullptr;
    return c && (c->kind() == controls::Kind::TextBox || c->kind() == controls::Kind::MaskEdBox)
               ? static_cast<controls::TextBox*>(c)
               : nullptr;
}

Takes WhatItTakes(const QWidget* widget) {
    const QWidget* box = LineOf(widget);
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) {
        if (line->isReadOnly() || !line->isEnabled()) return Takes::Nothing;
    } else if (const auto* lines = qobject_cast<const QPlainTextEdit*>(box)) {
        if (lines->isReadOnly() || !lines->isEnabled()) return Takes::Nothing;
    } else {
        return Takes::Nothing;
    }
    const controls::TextBox* model = ModelOf(box);
    if (model && model->Locked()) return Takes::Nothing;
    if (model && model->kind() == controls::Kind::MaskEdBox) {
        const QString& mask = static_cast<const controls::MaskEdBox*>(model)->Mask();
        if (!mask.isEmpty() && !MaskTakesLetters(mask)) return Takes::Digits;
    }
    bool number = false;
    // Judged by what the box holds now: "12.5" gives Digits, while an empty box fails the
    // conversion and gives Letters.
    TextOf(widget).trimmed().toDouble(&number);
    return number ? Takes::Digits : Takes::Letters;
}

BoxState StateOf(const QWidget* widget) {
    const QWidget* box = LineOf(widget);
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) {
        // QLineEdit gives -1 as the selection start when nothing is selected, so the caret
        // position is read separately below.
        if (line->hasSelectedText()) return {line->text(), line->selectionStart(), int(line->selectedText().size())};
        return {line->text(), line->cursorPosition(), 0};
    }
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(box)) {
        const QTextCursor cursor = lines->textCursor();
        // With no selection both ends equal the caret, which gives a length of 0.
        return {lines->toPlainText(), cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    }
    return {};
}

QString TextOf(const QWidget* box) {
    return StateOf(box).text;
}

QString AfterTyping(const QWidget* widget, const BoxState& from, const QString& typed) {
    const QWidget* box = LineOf(widget);
    if (const controls::TextBox* model = ModelOf(box)) {
        ScratchForm scratch;
        controls::TextBox* to = &scratch.text;
        if (model->kind() == controls::Kind::MaskEdBox) {
            const auto* masked = static_cast<const controls::MaskEdBox*>(model);
            // The mask, prompt and maximum length go in before the text, so that the starting text
            // is taken under the same limits as in the real box.
            scratch.masked.SetMask(masked->Mask());
            scratch.masked.SetPromptChar(masked->PromptChar());
            to = &scratch.masked;
        }
        to->SetMaxLength(model->MaxLength());
        try {
            to->SetText(from.text);
        } catch (const std::exception&) {
            // The reason is returned in place of a text, so that it shows up in the caller's
            // comparison.
            return QStringLiteral("(no text the box's mask takes: %1)").arg(from.text);
        }
        // The first typed character then replaces the selection, or goes in at the caret when the
        // length is 0.
        to->UserSelect(from.start, from.length);
        for (const QChar c : typed)
            to->UserType(int16_t(c.unicode()));
        return ByItsWindow(ModelOf(box), to->Text());
    }
    // A box of Qt's own dialogs: a line of its own with the same limits.
    const auto* line = qobject_cast<const QLineEdit*>(box);
    if (!line) {
        QString text = from.text;
        // No limits apply here: "abcd" with start 1 and length 2, typed "X", becomes "aXd".
        return text.replace(from.start, from.length, typed);
    }
    QLineEdit scratch;
    scratch.setMaxLength(line->maxLength());
    scratch.setInputMask(line->inputMask());
    // The validator is shared, not handed over: QLineEdit does not take ownership of it.
    scratch.setValidator(line->validator());
    scratch.setText(from.text);
    if (from.length > 0)
        scratch.setSelection(from.start, from.length);
    else
        scratch.setCursorPosition(from.start);
    // Inserted singly, as keys arrive, so a validator drops only the character it refuses: "1a2"
    // under an integer validator leaves "12", where one insert of the whole would be refused.
    for (const QChar c : typed)
        scratch.insert(QString(c));
    return scratch.text();
}

} // namespace strovel::test
