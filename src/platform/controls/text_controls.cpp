/*
 * Keeps the text, selection and events of text boxes, masked boxes and labels apart from the
 * widgets that show them. Code enters through SetText, which passes the value through
 * CheckCodeText; typed keys enter through UserType, which hands them to TypeCharacter or
 * TypeBackspace. Both ways end in StoreText, which replaces text and selection and raises Change.
 * MaskEdBox overrides those three hooks to match the text against places_, position by position,
 * so under a mask typing fills prompts instead of lengthening the text.
 */
#include "platform/controls/text_controls.h"

#include "platform/controls/form.h"
#include "platform/error.h"

#include <QScopeGuard>
#include <algorithm>

namespace strovel::controls {

TextBox::TextBox(Kind kind, Form& form, const QString& name, int index, Control* container)
    : Control(form, kind, name, index, container) {}

void TextBox::SetText(const QString& value) {
    const QString checked = CheckCodeText(value);
    // Compared after the check, which may alter the value (a mask can change its case). An equal
    // text leaves the caret alone; a different one moves it to 0.
    if (checked == text_)
        return;
    StoreText(checked, 0, 0);
}

void TextBox::SetMaxLength(int value) {
    if (value < 0)
        RaiseControlError(errInvalidValue, objectName());
    Assign(maxLength_, value);
}

void TextBox::SetSelStart(int value) {
    if (value < 0)
        RaiseControlError(errInvalidValue, objectName());
    selStart_ = std::min(value, int(text_.size()));
    selLength_ = 0;
    // Kept uncut for Entered to judge. The -1 withdraws an earlier length, so a GotFocus that
    // wants a selection must set SelLength after SelStart.
    askedStart_ = value;
    askedLength_ = -1;
    Changed();
}

void TextBox::SetSelLength(int value) {
    if (value < 0)
        RaiseControlError(errInvalidValue, objectName());
    selLength_ = std::min(value, int(text_.size()) - selStart_);
    askedStart_ = selStart_;
    // The length as asked, not as cut: with "abc" and the start at 0, asking for 10 selects 3 but
    // records 10.
    askedLength_ = value;
    Changed();
}

void TextBox::SetSelText(const QString& value) {
    const QString text = text_.left(selStart_) + value + text_.mid(selStart_ + selLength_);
    StoreText(text, selStart_ + int(value.size()), 0);
}

void TextBox::Entered() {
    // Forgets a length asked before this entry, so only one set while Control::Entered runs counts
    // below. An empty box asked for 10 qualifies (10 > 0 and 10 >= 0); asked for 0 it does not.
    askedLength_ = -1;
    Control::Entered();
    selectsOnEntry_ = askedStart_ == 0 && askedLength_ > 0 && askedLength_ >= int(text_.size());
}

void TextBox::StoreText(const QString& value, int selStart, int selLength) {
    const bool changed = value != text_;
    text_ = value;
    // The start is clamped first because the room left for the length depends on it.
    selStart_ = std::clamp(selStart, 0, int(text_.size()));
    selLength_ = std::clamp(selLength, 0, int(text_.size()) - selStart_);
    if (typingAll_)
        return;
    Changed();
    if (changed)
        Fire(Change);
}

bool TextBox::UserTypeAll(const std::function<bool()>& type) {
    const QString text = text_;
    const int start = selStart_;
    const int length = selLength_;
    bool taken = false;
    {
        // The block closes before Changed and Change below, so a text that a Change handler stores
        // is announced normally. The guard also clears the flag if type throws.
        typingAll_ = true;
        const auto done = qScopeGuard([this] { typingAll_ = false; });
        taken = type();
    }
    if (!taken) {
        text_ = text;
        selStart_ = start;
        selLength_ = length;
    }
    Changed();
    // Measured against the text before the first character, so a refused run, restored above,
    // raises no Change.
    if (text_ != text)
        Fire(Change);
    return taken;
}

bool TextBox::UserType(int16_t keyAscii) {
    if (!UserKeyPress(keyAscii) || locked_)
        return false;
    if (keyAscii == 8) {
        TypeBackspace();
        return true;
    }
    if (keyAscii == 13 && multiLine_) {
        const QString text = text_.left(selStart_) + "\r\n" + text_.mid(selStart_ + selLength_);
        // The line break counts as two characters: with 9 of 10 used and nothing selected, the
        // result would be 11 and is refused.
        if (maxLength_ > 0 && text.size() > maxLength_)
            return false;
        StoreText(text, selStart_ + 2, 0);
        return true;
    }
    // Codes above 0x7FFF arrive negative and the casts restore them: -239 becomes 0xFF11. Enter in
    // a one-line box is refused here too, since 13 is not printable.
    const QChar c{char16_t(uint16_t(keyAscii))};
    if (!c.isPrint())
        return false;
    return TypeCharacter(c);
}

bool TextBox::TypeCharacter(QChar c) {
    const QString text = text_.left(selStart_) + c + text_.mid(selStart_ + selLength_);
    // The result is measured, not the old text, so a full box still takes a character typed over a
    // selection.
    if (maxLength_ > 0 && text.size() > maxLength_)
        return false;
    StoreText(text, selStart_ + 1, 0);
    return true;
}

void TextBox::TypeBackspace() {
    if (selLength_ > 0)
        StoreText(text_.left(selStart_) + text_.mid(selStart_ + selLength_), selStart_, 0);
    else if (selStart_ > 0)
        StoreText(text_.left(selStart_ - 1) + text_.mid(selStart_), selStart_ - 1, 0);
}

bool TextBox::UserSetText(const QString& value) {
    if (!Enabled() || locked_)
        return false;
    // Cut before the check, so a mask judges the text that would be stored.
    QString text = maxLength_ > 0 ? value.left(maxLength_) : value;
    try {
        text = CheckCodeText(text);
    } catch (const StrovelError&) {
        Changed(); // the view shows the model's text again
        return false;
    }
    StoreText(text, int(text.size()), 0);
    return true;
}

void TextBox::UserSelect(int start, int length) {
    // The asked values stay untouched: moving the caret by hand does not alter what SelectsOnEntry
    // tells.
    selStart_ = std::clamp(start, 0, int(text_.size()));
    selLength_ = std::clamp(length, 0, int(text_.size()) - selStart_);
}

// --- MaskEdBox ---

MaskEdBox::MaskEdBox(Form& form, const QString& name, int index, Control* container)
    : TextBox(Kind::MaskEdBox, form, name, index, container) {}

void MaskEdBox::SetMask(const QString& value) {
    mask_ = value;
    places_.clear();
    int shift = 0;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == '>' || c == '<') {
            // Makes no place of its own; the shift holds until the next ">" or "<". So ">A-##"
            // gives four places and the empty text "_-__".
            shift = c == '>' ? 1 : -1;
        } else if (c == '\\' && i + 1 < value.size()) {
            places_.push_back({QChar(), value[++i], 0});
        } else if (QString("#9Aa?&C").contains(c)) {
            places_.push_back({c, QChar(), shift});
        } else {
            places_.push_back({QChar(), c, 0});
        }
    }
    StoreText(EmptyText(), 0, 0);
}

void MaskEdBox::SetPromptChar(QChar value) {
    QString text = Text();
    if (!places_.empty())
        for (int i = 0; i < int(places_.size()) && i < text.size(); ++i)
            if (!places_[i].rule.isNull() && text[i] == prompt_)
                text[i] = value;
    // Replaced only after the loop, which finds untyped places by the old prompt.
    prompt_ = value;
    StoreText(text, SelStart(), SelLength());
}

QString MaskEdBox::EmptyText() const {
    QString text;
    for (const Place& p : places_)
        text += p.rule.isNull() ? p.literal : prompt_;
    return text;
}

bool MaskEdBox::IsLiteral(int position) const {
    return position >= 0 && position < int(places_.size()) && places_[position].rule.isNull();
}

// Gaps close up: under "##-##" the text "1_-23" gives "123".
QString MaskEdBox::ClipText() const {
    if (places_.empty())
        return Text();
    QString out;
    for (int i = 0; i < int(places_.size()) && i < Text().size(); ++i)
        if (!places_[i].rule.isNull() && Text()[i] != prompt_)
            out += Text()[i];
    return out;
}

bool MaskEdBox::Accepts(const Place& place, QChar c) const {
    // A digit place holds one of 0 to 9 (another script's digit, a full-width one among them, is no digit here).
    const bool digit = c >= u'0' && c <= u'9';
    switch (place.rule.unicode()) {
    case '#':
        return digit;
    case '9':
        return digit || c == ' ';
    case 'A':
        return c.isLetter() || digit;
    case 'a':
        return c.isLetter() || digit || c == ' ';
    case '?':
        return c.isLetter();
    default:
        return c.isPrint();
    }
}

QChar MaskEdBox::Shift(const Place& place, QChar c) const {
    return place.caseShift > 0 ? c.toUpper() : place.caseShift < 0 ? c.toLower() : c;
}

QString MaskEdBox::CheckCodeText(const QString& value) const {
    if (places_.empty())
        return value;
    // Code must give the full length, literals included, with prompts for untyped places: under
    // ">A-#", "b-_" is stored as "B-_" and "b" raises an error.
    if (value.size() != int(places_.size()))
        RaiseControlError(errInvalidValue, objectName());
    QString out = value;
    for (int i = 0; i < value.size(); ++i) {
        const Place& p = places_[i];
        if (p.rule.isNull()) {
            if (value[i] != p.literal)
                RaiseControlError(errInvalidValue, objectName());
        } else if (value[i] != prompt_) {
            if (!Accepts(p, value[i]))
                RaiseControlError(errInvalidValue, objectName());
            out[i] = Shift(p, value[i]);
        }
    }
    return out;
}

bool MaskEdBox::TypeCharacter(QChar c) {
    if (places_.empty())
        return TextBox::TypeCharacter(c);
    int pos = SelStart();
    // Typing a literal steps over it.
    if (IsLiteral(pos) && places_[pos].literal == c) {
        StoreText(Text(), pos + 1, 0);
        return true;
    }
    // Skips to the next typed place: under "##-##", a 3 typed at position 2 of "12-__" gives
    // "12-3_" with the caret at 4. IsLiteral is false past the end, which stops the loop.
    while (IsLiteral(pos))
        ++pos;
    if (pos >= int(places_.size()) || !Accepts(places_[pos], c))
        return false;
    QString text = Text();
    // The selection is blanked only once the character is accepted, and before it is placed, since
    // pos may lie inside the selection.
    for (int i = SelStart(); i < SelStart() + SelLength(); ++i)
        if (!places_[i].rule.isNull())
            text[i] = prompt_;
    text[pos] = Shift(places_[pos], c);
    StoreText(text, pos + 1, 0);
    return true;
}

void MaskEdBox::TypeBackspace() {
    if (places_.empty())
        return TextBox::TypeBackspace();
    QString text = Text();
    if (SelLength() > 0) {
        for (int i = SelStart(); i < SelStart() + SelLength(); ++i)
            if (!places_[i].rule.isNull())
                text[i] = prompt_;
        StoreText(text, SelStart(), 0);
        return;
    }
    int pos = SelStart() - 1;
    // Backspace passes over literals and blanks a place without pulling later characters back: at
    // 3 in "12-__" it gives "1_-__" with the caret at 1. With only literals before the caret, pos
    // reaches -1 and nothing changes.
    while (IsLiteral(pos))
        --pos;
    if (pos < 0)
        return;
    text[pos] = prompt_;
    StoreText(text, pos, 0);
}

// --- Label ---

Label::Label(Form& form, const QString& name, int index, Control* container)
    : Control(form, Kind::Label, name, index, container) {}

void Label::SetCaption(const QString& value) {
    if (Assign(caption_, value))
        Fire(Change);
}

// The result tells whether Click was raised; a disabled or hidden label raises none.
bool Label::UserClick() {
    if (!Enabled() || !Visible())
        return false;
    Fire(Click);
    return true;
}

bool Label::UserDblClick() {
    if (!Enabled() || !Visible())
        return false;
    Fire(DblClick);
    return true;
}

} // namespace strovel::controls
