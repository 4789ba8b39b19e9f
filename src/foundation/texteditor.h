#pragma once

#include <QString>
#include <functional>

namespace strovel {

// Opens a text file (the log, a dump) in the user's text editor; says whether it started.
bool OpenInTextEditor(const QString& path);

// Replaces how files are opened (tests record the request instead of starting a program);
// an empty function restores the desktop's own editor. Returns the one it replaces.
std::function<bool(const QString&)> SetTextEditorOpener(std::function<bool(const QString&)> opener);

} // namespace strovel
