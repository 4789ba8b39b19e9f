#pragma once

// The configuration record: one row per device slot in the user database's [Configurations] and
// in a project file's [Configuration]. This table is the one list of the fields the save writes,
// in their order, with the rows that get them, how each value is formed and the editor control
// that supplies it.

#include <QString>
#include <vector>

namespace strovel {

enum class RecordRows { Both, Encoder, Glimmercast };

enum class RecordValue {
    Name,        // the name box's text, "*" when blank
    Device,      // the slot
    ItemText,    // a list's text
    BoxText,     // a text box's text, unchanged
    Number,      // the number the text of a box or list begins with (0 when none)
    Flag,        // True when the check box is checked
    TriState,    // 2 disabled, else 1 checked, 0 not
    CaptureMap,  // a capture-matrix row (encoderRow / glimmercastRow)
    VideoOffset, // an offset box with its sign box at the video frame rate
    AudioOffset, // the same at the audio time-code rate
    VitcLines,   // 1, 2 or 3 by the VITC-lines option selected
    Resolution,  // 0 for "Standard Definition", else 1
    AudioRate,   // the first two characters of the list's text as a whole number
    Tag,         // the control's tag (the full path of the filter file)
    HWOptions,   // the slot's option word
};

struct RecordField {
    QString column; // the column as the save spells it
    RecordRows rows;
    RecordValue value;
    QString control;                        // the editor control ("" for none)
    bool perSlot;                           // the control is an array indexed by the slot
    int encoderRow = 0, glimmercastRow = 0; // capture-map rows
    // Whether a progress step is taken before this field, and its status text ("" none).
    bool step = false;
    QString progress;
};

// The 120 fields in the order of saving.
const std::vector<RecordField>& ConfigurationRecord();

// Whether a row of the slot gets the field.
inline bool RowGetsField(const RecordField& field, int slot) {
    return field.rows == RecordRows::Both || (field.rows == RecordRows::Encoder) == (slot == 0);
}

} // namespace strovel
