#pragma once

// What other parts of the program read of the current configuration, the editor's controls, by
// control and slot or stimulus row. While no editor is loaded (or the element does not exist) a
// box reads clear and a text "".

#include "configuration/frmconfigdetail.h"

namespace strovel {

bool ConfigBoxTicked(controls::ControlArray<controls::CheckBox> frmConfigDetail::*boxes, int index);

template <class C> QString ConfigText(controls::ControlArray<C> frmConfigDetail::*array, int index) {
    if (!ConfigDetailExists()) return QString();
    const controls::ControlArray<C>& elements = ConfigDetail().*array;
    return elements.Exists(index) ? elements(index).Text() : QString();
}

template <class C> QString ConfigText(C frmConfigDetail::*control) {
    return ConfigDetailExists() ? (ConfigDetail().*control).Text() : QString();
}

} // namespace strovel
