/*
 * Keeps the items and the current index of combo and list boxes, with -1 for no selection. Calls
 * from program code raise an error on a bad index, while the User methods refuse by returning
 * false and call Changed so that the view falls back to the model. Where SelectionMoved is called,
 * it runs before Changed and Click, so a combo's text already fits the index when handlers look.
 * Adding and removing items shift the index so that it stays on the same item.
 */
#include "platform/controls/list_controls.h"

namespace strovel::controls {

ListControl::ListControl(Kind kind, Form& form, const QString& name, int index, Control* container)
    : Control(form, kind, name, index, container) {}

void ListControl::CheckIndex(int index) const {
    if (index < 0 || index >= ListCount())
        RaiseControlError(errInvalidIndex, objectName());
}

// Raises nothing, because ListBox::Text passes ListIndex(), which is -1 when nothing is selected.
QString ListControl::List(int index) const {
    return index >= 0 && index < ListCount() ? items_[index].text : QString();
}

void ListControl::SetList(int index, const QString& text) {
    CheckIndex(index);
    items_[index].text = text;
    // Renaming the current item has to refresh the combo's copy of its text too.
    if (index == listIndex_)
        SelectionMoved();
    Changed();
}

int32_t ListControl::ItemData(int index) const {
    CheckIndex(index);
    return items_[index].data;
}

void ListControl::SetItemData(int index, int32_t value) {
    CheckIndex(index);
    items_[index].data = value;
    Changed();
}

void ListControl::AddItem(const QString& text, int index) {
    // An index equal to ListCount() is valid and appends; -1 leaves the place to the list.
    if (index > ListCount() || index < -1)
        RaiseControlError(errInvalidCall, objectName());
    if (index < 0) {
        index = ListCount();
        // Takes the place of the first item that sorts after the text: "banana" goes to 1 in
        // "Apple", "Pear". An equal text goes behind its equals. The items must already be in
        // order, as SetSorted only sets the flag, and an explicit index skips this search.
        if (sorted_)
            for (int i = 0; i < ListCount(); ++i)
                if (QString::compare(text, items_[i].text, Qt::CaseInsensitive) < 0) {
                    index = i;
                    break;
                }
    }
    items_.insert(items_.begin() + index, Item{text, 0});
    newIndex_ = index;
    // With item 2 selected, an insert at 0, 1 or 2 pushes it to 3. No selection stays -1, since
    // index is at least 0 here.
    if (listIndex_ >= index)
        ++listIndex_;
    Changed();
}

void ListControl::RemoveItem(int index) {
    if (index < 0 || index >= ListCount())
        RaiseControlError(errInvalidCall, objectName());
    items_.erase(items_.begin() + index);
    if (listIndex_ == index) {
        listIndex_ = -1;
        SelectionMoved();
    } else if (listIndex_ > index) {
        // The same item stays selected under a lower number, so its text needs no refresh.
        --listIndex_;
    }
    Changed();
}

void ListControl::Clear() {
    items_.clear();
    listIndex_ = -1;
    newIndex_ = -1;
    SelectionMoved();
    Changed();
}

void ListControl::SetListIndex(int value) {
    if (value < -1 || value >= ListCount())
        RaiseControlError(errInvalidValue, objectName());
    // Setting the current index again runs no Click, unlike UserSelect.
    if (value == listIndex_)
        return;
    listIndex_ = value;
    SelectionMoved();
    Changed();
    if (value >= 0)
        Fire(Click);
}

int ListControl::FindItem(const QString& text) const {
    for (int i = 0; i < ListCount(); ++i)
        if (QString::compare(items_[i].text, text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ListControl::UserSelect(int index) {
    if (!CanFocus() || UserLocked() || index < 0 || index >= ListCount()) {
        Changed(); // the view shows the model's selection again
        return false;
    }
    if (index != listIndex_) {
        listIndex_ = index;
        SelectionMoved();
        Changed();
    }
    Fire(Click);
    return true;
}

// --- ComboBox ---

ComboBox::ComboBox(Form& form, const QString& name, int index, Control* container)
    : ListControl(Kind::ComboBox, form, name, index, container) {}

void ComboBox::SelectionMoved() {
    const int index = ListIndex();
    // Losing the selection empties the text, also for styles where the user can type.
    text_ = index >= 0 ? items_[index].text : QString();
}

void ComboBox::SetText(const QString& value) {
    const int match = FindItem(value);
    if (style_ == vbComboDropdownList) {
        if (match < 0)
            RaiseControlError(errTextReadOnly, objectName());
        // SetListIndex brings the text along through SelectionMoved and runs Click only if the
        // index changes.
        SetListIndex(match);
        return;
    }
    // Compared before text_ is overwritten, and by case, so going from "red" to "Red" runs Change
    // although both match the same item.
    const bool changed = value != text_;
    // Written past SelectionMoved, which would replace the typed text with the item's own, or with
    // nothing when there is no match. Typing "red" selects "Red" but leaves "red" in the edit
    // part.
    listIndexRef() = match;
    text_ = value;
    Changed();
    if (changed)
        Fire(Change);
}

bool ComboBox::UserSetText(const QString& value) {
    // Refusing the dropdown list here keeps typing from reaching the error in SetText.
    if (!CanFocus() || locked_ || style_ == vbComboDropdownList) {
        Changed();
        return false;
    }
    SetText(value);
    return true;
}

// --- ListBox ---

ListBox::ListBox(Form& form, const QString& name, int index, Control* container)
    : ListControl(Kind::ListBox, form, name, index, container) {}

bool ListBox::Selected(int index) const {
    if (index < 0 || index >= ListCount())
        RaiseControlError(errInvalidIndex, objectName());
    // Without multi-select the items' own marks are not read; the current index alone decides.
    return multiSelect_ == vbMultiSelectNone ? index == ListIndex() : items_[size_t(index)].selected;
}

void ListBox::SetSelected(int index, bool value) {
    if (index < 0 || index >= ListCount())
        RaiseControlError(errInvalidIndex, objectName());
    // Clearing an item that is not the current one does nothing here. Clearing the current one
    // goes to -1, which runs no Click.
    if (multiSelect_ == vbMultiSelectNone) {
        if (value)
            SetListIndex(index);
        else if (index == ListIndex())
            SetListIndex(-1);
        return;
    }
    const bool changed = items_[size_t(index)].selected != value;
    items_[size_t(index)].selected = value;
    // The item becomes current even if its mark was already right; only Click depends on the
    // change.
    listIndexRef() = index;
    Changed();
    if (changed)
        Fire(Click);
}

int ListBox::SelCount() const {
    if (multiSelect_ == vbMultiSelectNone)
        return ListIndex() >= 0 ? 1 : 0;
    int count = 0;
    for (const Item& item : items_)
        count += item.selected ? 1 : 0;
    return count;
}

// A single-select list takes the click as a plain pick. With multi-select each accepted click
// flips a mark, so Click needs no test for a change.
bool ListBox::UserToggle(int index) {
    if (multiSelect_ == vbMultiSelectNone)
        return UserSelect(index);
    if (!CanFocus() || index < 0 || index >= ListCount()) {
        Changed();
        return false;
    }
    items_[size_t(index)].selected = !items_[size_t(index)].selected;
    listIndexRef() = index;
    Changed();
    Fire(Click);
    return true;
}

} // namespace strovel::controls
