#pragma once

// Lists: ComboBox and ListBox, with item texts, item data and the selected index.

#include "platform/controls/control.h"

#include <vector>

namespace strovel::controls {

// Combo styles.
inline constexpr int vbComboDropdown = 0;
inline constexpr int vbComboSimple = 1;
inline constexpr int vbComboDropdownList = 2;

// What ComboBox and ListBox share: the items and the selection.
class ListControl : public Control {
public:
    int ListCount() const { return int(items_.size()); }
    // The item text at an index; "" outside the list.
    QString List(int index) const;
    void SetList(int index, const QString& text);
    int32_t ItemData(int index) const;
    void SetItemData(int index, int32_t value);
    // The index of the last added item (-1 before any).
    int NewIndex() const { return newIndex_; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value) { sorted_ = value; }

    // Adds an item at the end, in sorted place, or at the given index; raises no event.
    void AddItem(const QString& text, int index = -1);
    // Removes an item; removing the selected one leaves no selection. Raises no event.
    void RemoveItem(int index);
    // Empties the list and the selection. Raises no event.
    void Clear();

    int ListIndex() const { return listIndex_; }
    // -1 to ListCount-1, else error 380. Click runs when the index changes to an item, not for -1.
    void SetListIndex(int value);

    // The first item whose text equals the given one, ignoring case; -1 when none.
    int FindItem(const QString& text) const;

    std::function<void()> Click;
    std::function<void()> DblClick;

    // The user picks an item: refused when disabled (or locked); Click runs even for the same item.
    bool UserSelect(int index);

protected:
    ListControl(Kind kind, Form& form, const QString& name, int index, Control* container);
    // The selection moved; the combo keeps its text in step.
    virtual void SelectionMoved() {}
    virtual bool UserLocked() const { return false; }
    bool Focusable() const override { return true; }
    int& listIndexRef() { return listIndex_; }

    struct Item {
        QString text;
        int32_t data = 0;
        bool selected = false; // multi-select lists
    };
    std::vector<Item> items_;

private:
    void CheckIndex(int index) const;
    int listIndex_ = -1;
    int newIndex_ = -1;
    bool sorted_ = false;
};

class ComboBox : public ListControl {
public:
    ComboBox(Form& form, const QString& name, Control* container = nullptr) : ComboBox(form, name, -1, container) {}
    ComboBox(Form& form, const QString& name, int index, Control* container = nullptr);

    int Style() const { return style_; }
    void SetStyle(int value) { Assign(style_, value); }
    bool Locked() const { return locked_; }
    void SetLocked(bool value) { Assign(locked_, value); }

    // The selected item's text, or what was typed (styles 0 and 1).
    const QString& Text() const { return text_; }
    // Styles 0 and 1: sets the edit text (Change when it differs) and selects a matching item without Click.
    // Style 2: selects the matching item (Click when the selection changes); a text that is no item
    // raises error 383.
    void SetText(const QString& value);

    std::function<void()> Change;

    // The user typed into the edit part (styles 0 and 1): Change runs.
    bool UserSetText(const QString& value);

protected:
    void SelectionMoved() override;
    bool UserLocked() const override { return locked_; }

private:
    int style_ = vbComboDropdown;
    bool locked_ = false;
    QString text_;
};

// Multi-select styles of a list box.
inline constexpr int vbMultiSelectNone = 0;
inline constexpr int vbMultiSelectSimple = 1;

class ListBox : public ListControl {
public:
    ListBox(Form& form, const QString& name, Control* container = nullptr) : ListBox(form, name, -1, container) {}
    ListBox(Form& form, const QString& name, int index, Control* container = nullptr);

    // The selected item's text, "" when none.
    QString Text() const { return List(ListIndex()); }

    // vbMultiSelectSimple: each item is selected on its own and a click toggles it.
    int MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(int value) { Assign(multiSelect_, value); }
    // Whether an item is selected (a multi-select list's own mark, else the ListIndex item).
    bool Selected(int index) const;
    // Selects or clears an item; the item becomes the current one and Click runs when the mark changed.
    void SetSelected(int index, bool value);
    // The number of selected items.
    int SelCount() const;

    // The user clicks an item of a multi-select list: its mark toggles, it becomes the current item and
    // Click runs. Refused when disabled.
    bool UserToggle(int index);

private:
    int multiSelect_ = vbMultiSelectNone;
};

} // namespace strovel::controls
