#pragma once

// The window and control runtime: control models with the original's properties and events.
//
// How a window is written: a class derived from Form declares its controls as members (each registers
// itself with the form under its name) and sets its handlers in its constructor:
//
//     class frmExample : public controls::Form {
//     public:
//         controls::TextBox txtName{*this, "txtName"};
//         controls::Frame fraMode{*this, "fraMode"};
//         controls::ControlArray<controls::OptionButton> optLines{*this, "optLines", {1, 2, 3}, &fraMode};
//         frmExample() : Form("frmExample", controls::FormKind::Dialog) {
//             txtName.Change = [this] { ... };
//             optLines.On(&controls::OptionButton::Click, [this](int index) { ... });
//         }
//     };
//
// Status-bar panels and 3-D panels are TextBoxes (Locked, with ForeColor/BackColor) and Frames; docked bars
// of an MDI parent are controls with Align top or bottom.
//
// Events are std::function members named as the original's events (Change, Click, GotFocus, ...); one
// handler per event. Array handlers get the element's index first. Properties are Name() / SetName(value).
// Every event runs synchronously inside the call that raised it, so handlers cascade as they did.
//
// Event rules (what a property set in code raises):
// - TextBox, MaskEdBox: SetText raises Change only when the text differs; Locked and MaxLength bind the user,
//   not code. Setting the text puts the caret at 0. A masked box refuses (error 380) a text that does not fit
//   its mask, the empty text included, and keeps what it held.
// - ComboBox, ListBox: SetListIndex raises Click when the index changes to an item; the same index, or -1,
//   raises nothing. Out of range (also any index >= 0 in an empty list) is error 380. AddItem, RemoveItem and
//   Clear raise nothing, also when they drop the selection. Locked binds the user only: code still selects
//   and Click still runs. A drop-down list (style 2) selects by SetText (Click when the selection changes);
//   a text that is no item is error 383. Styles 0 and 1: SetText raises Change when the text differs.
//   A user pick raises Click even for the item already selected; a locked or disabled list refuses it.
// - CheckBox: SetValue raises Click when the value changes (0, 1, 2; else error 380).
// - OptionButton: SetValue(true) clears the other buttons of its container without events and raises Click,
//   unless it was already on. SetValue(false) raises nothing.
// - CommandButton: SetValue(true) raises Click. Default and Cancel are one per form (PressEnter/PressEscape).
// - Label: SetCaption raises Change when the caption differs.
// - UpDown, Slider: SetValue raises Change when the value changes; outside Min..Max is error 380. An arrow
//   click steps the value (Change when it moved) and then raises UpClick or DownClick.
// - TabStrip: SetTab raises Click(previous page) when the page changes.
// - Timer: Enabled and Interval > 0 run it; setting Interval restarts the count.
// - Data control and grid (grid.h): Move methods and SetBookmark raise Reposition when the current row
//   moves; after direct work on the recordset call Sync(). A grid edit writes Edit, field, Update through the
//   recordset and raises AfterColUpdate; a refused write raises Error and leaves the row as stored.
// - Enabled, Visible, Tag, ToolTipText, colours, places and captions raise nothing.
// - Focus: SetFocus (error 5 when the control is disabled, hidden or in a disabled or hidden container)
//   raises Validate on the old control (when the new one causes validation; Cancel keeps the focus),
//   then LostFocus on the old and GotFocus on the new one. LostFocus runs once per loss, after the focus has
//   left (no control is active while it runs); a SetFocus inside it is a new move that stands, and the new
//   control of the first move then gets no GotFocus.
// - Form: Show loads (Load once), shows and raises Activate; Show(vbModal) returns when the form is hidden
//   or unloaded. UnloadForm raises QueryUnload(cancel, mode) and Unload(cancel); either may cancel.
// - User actions (UserClick, UserType, UserSelect, ...) are what the views call and what tests use to act as
//   the user: they are refused on a disabled, hidden or locked control and raise the events the user's action
//   raised. Typing runs the form's KeyPress first when KeyPreview is on, then the control's. A key going down
//   (UserKeyDown; the views pass the arrow keys) runs the form's KeyDown first when KeyPreview is on, then the
//   control's; a key code set to 0 consumes the key.

#include "platform/controls/button_controls.h"
#include "platform/controls/control.h"
#include "platform/controls/form.h"
#include "platform/controls/list_controls.h"
#include "platform/controls/other_controls.h"
#include "platform/controls/text_controls.h"
