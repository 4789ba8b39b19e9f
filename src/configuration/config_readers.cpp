/*
 * Reads whether one check box of the editor is ticked, testing for the editor and the element
 * first.
 */
#include "configuration/config_readers.h"

namespace strovel {

bool ConfigBoxTicked(controls::ControlArray<controls::CheckBox> frmConfigDetail::*boxes, int index) {
    if (!ConfigDetailExists()) return false;
    const controls::ControlArray<controls::CheckBox>& elements = ConfigDetail().*boxes;
    return elements.Exists(index) && elements(index).Value() == controls::vbChecked;
}

} // namespace strovel
