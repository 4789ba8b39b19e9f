#pragma once

// Controls that hold a text: TextBox, MaskEdBox and Label.

#include "platform/controls/control.h"

namespace strovel::controls {

class TextBox : public Control {
public:
    TextBox(Form& form, const QString& name, Control* container = nullptr) : TextBox(form, name, -1, container) {}
    TextBox(Form& form, const QString& name, int index, Control* container = nullptr)
        : TextBox(Kind::TextBox, form, name, index, container) {}

    const QString& Text() const { return text_; }
    // Code sets the text whatever Locked and MaxLength say; Change runs when the text differs.
    void SetText(const QString& value);
    bool Locked() const { return locked_; }
    void SetLocked(bool value) { Assign(locked_, value); }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool value) { Assign(multiLine_, value); }
    // 0 left, 1 right, 2 centre.
    int Alignment() const { return alignment_; }
    void SetAlignment(int value) { Assign(alignment_, value); }
    // When not empty, the screen shows this character for each one of the text (a password box);
    // the text itself is kept as typed.
    const QString& PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(const QString& value) { Assign(passwordChar_, value); }
    // Whether the box takes a number (digits, a point, a sign): the view tells the input method so, for the engines
    // that then type digits. What the box takes is still its KeyPress's to say.
    bool TakesNumbers() const { return takesNumbers_; }
    void SetTakesNumbers(bool value) { Assign(takesNumbers_, value); }

    int SelStart() const { return selStart_; }
    void SetSelStart(int value);
    int SelLength() const { return selLength_; }
    void SetSelLength(int value);
    QString SelText() const { return text_.mid(selStart_, selLength_); }
    void SetSelText(const QString& value);
    // Whether entering the box selects its whole text: its GotFocus asked, the last time the box was entered, for a
    // selection from the start at least as long as the text and longer than nothing. The kind is the box's own: what
    // GotFocus asks does not depend on what the box holds (a box without a maximum length asks for no selection,
    // also when it is empty). The views show that selection on every way in, so a key typed replaces the text; a box
    // whose entry selects nothing keeps its caret, and a click puts the caret where it clicks.
    bool SelectsOnEntry() const { return selectsOnEntry_; }
    void Entered() override;

    std::function<void()> Change;
    std::function<void()> Click;
    std::function<void()> DblClick;

    // The user types one character (8 is backspace): the form's key preview and KeyPress run first and
    // may change or cancel it; a locked box or a full one (MaxLength) takes nothing. True when typed.
    bool UserType(int16_t keyAscii);
    // The user types a whole text at once (what an input method commits): `type` types it with UserType and tells
    // whether every character was taken. Only then is it kept; else the box keeps its text and selection as they
    // were. Change runs once, after. True when taken.
    bool UserTypeAll(const std::function<bool()>& type);
    // The user replaced the whole text (paste, or an edit the view made); refused when locked,
    // cut to MaxLength.
    bool UserSetText(const QString& value);
    // The user moved the caret or the selection; raises nothing.
    void UserSelect(int start, int length);

protected:
    TextBox(Kind kind, Form& form, const QString& name, int index, Control* container);
    // A text set by code: may change it or raise an error (the masked box checks its mask).
    virtual QString CheckCodeText(const QString& value) const { return value; }
    // Puts one typed printable character into the text; false when it is refused.
    virtual bool TypeCharacter(QChar c);
    virtual void TypeBackspace();
    // Stores a new text and selection, raising Change when the text differs.
    void StoreText(const QString& value, int selStart, int selLength);
    bool Focusable() const override { return true; }

private:
    QString text_;
    bool locked_ = false;
    int maxLength_ = 0;
    bool multiLine_ = false;
    int alignment_ = 0;
    QString passwordChar_;
    bool takesNumbers_ = false;
    // A whole text is being typed: its changes are told once, at its end.
    bool typingAll_ = false;
    int selStart_ = 0;
    int selLength_ = 0;
    // The selection code asked for last (SelLength's value before the text cut it), which tells what an entry's
    // GotFocus asked for: its start, and its length (-1: none asked since the start was set).
    int askedStart_ = 0;
    int askedLength_ = -1;
    bool selectsOnEntry_ = false;
};

// A text box under a mask: "#" a digit, "9" an optional digit, "A" a letter or digit, "a" an optional one,
// "?" a letter, "&" and "C" any character, ">" and "<" turn what follows to upper or lower case, "\" makes
// the next character a literal; every other character is a literal. The text always holds the literals and,
// in each untyped place, the prompt character.
class MaskEdBox : public TextBox {
public:
    MaskEdBox(Form& form, const QString& name, Control* container = nullptr) : MaskEdBox(form, name, -1, container) {}
    MaskEdBox(Form& form, const QString& name, int index, Control* container = nullptr);

    const QString& Mask() const { return mask_; }
    // Setting the mask empties the box to its literals and prompt characters.
    void SetMask(const QString& value);
    QChar PromptChar() const { return prompt_; }
    void SetPromptChar(QChar value);
    // The typed characters only, without literals and prompt characters.
    QString ClipText() const;
    // Whether a place of the text is a literal.
    bool IsLiteral(int position) const;

protected:
    QString CheckCodeText(const QString& value) const override;
    bool TypeCharacter(QChar c) override;
    void TypeBackspace() override;

private:
    struct Place {
        QChar rule; // mask character, or 0 for a literal
        QChar literal;
        int caseShift; // 1 upper, -1 lower, 0 as typed
    };
    bool Accepts(const Place& place, QChar c) const;
    QChar Shift(const Place& place, QChar c) const;
    QString EmptyText() const;

    QString mask_;
    QChar prompt_ = '_';
    std::vector<Place> places_;
};

class Label : public Control {
public:
    Label(Form& form, const QString& name, Control* container = nullptr) : Label(form, name, -1, container) {}
    Label(Form& form, const QString& name, int index, Control* container = nullptr);

    const QString& Caption() const { return caption_; }
    // Change runs when the caption differs.
    void SetCaption(const QString& value);
    int Alignment() const { return alignment_; }
    void SetAlignment(int value) { Assign(alignment_, value); }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value) { Assign(wordWrap_, value); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value) { Assign(autoSize_, value); }
    bool RightToLeft() const { return rightToLeft_; }
    void SetRightToLeft(bool value) { Assign(rightToLeft_, value); }
    bool FontBold() const { return fontBold_; }
    void SetFontBold(bool value) { Assign(fontBold_, value); }
    bool FontUnderline() const { return fontUnderline_; }
    void SetFontUnderline(bool value) { Assign(fontUnderline_, value); }
    // The caption's font size in points; 0 for the window's.
    double FontSize() const { return fontSize_; }
    void SetFontSize(double points) { Assign(fontSize_, points); }
    // A picture shown in place of the caption: an icon name as toolbar buttons take them.
    const QString& Picture() const { return picture_; }
    void SetPicture(const QString& value) { Assign(picture_, value); }
    // "&" in the caption marks the access letter ("&&" for "&"); off for a label that shows data (a message,
    // a name), whose "&" shows as it stands.
    bool UseMnemonic() const { return useMnemonic_; }
    void SetUseMnemonic(bool value) { Assign(useMnemonic_, value); }

    std::function<void()> Change;
    std::function<void()> Click;
    std::function<void()> DblClick;

    bool UserClick();
    bool UserDblClick();

private:
    QString caption_;
    QString picture_;
    int alignment_ = 0;
    bool wordWrap_ = false;
    bool autoSize_ = false;
    bool rightToLeft_ = false;
    bool fontBold_ = false;
    bool fontUnderline_ = false;
    bool useMnemonic_ = true;
    double fontSize_ = 0;
};

} // namespace strovel::controls
