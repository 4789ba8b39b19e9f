#pragma once

#include <QString>

namespace strovel {

// Makes a password box of a window show "*" for each character on screen: the line edit named
// `boxName` in the window named `formName`. Registered once per box by the window's constructor.
void MaskPasswordBox(const QString& formName, const QString& boxName);

} // namespace strovel
