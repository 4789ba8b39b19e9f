#pragma once

#include <QString>

namespace strovel {

// The program's one file-name dialog. Starts in the folder of `path` with its file name (else in
// gsProjectDir); a save dialog without a file name offers "New Project", "New Daily" or "Default"
// by the filter, asks before replacing a file and takes `defaultExt`; an open dialog wants an
// existing file. The title is "Select a name for the new <kind> File" or "Select <kind> File".
// Returns the chosen full path, or `path` itself when the dialog is cancelled or fails.
QString InputFilename(const QString& path, const QString& defaultExt, const QString& kind, const QString& filter,
                      bool save);

} // namespace strovel
