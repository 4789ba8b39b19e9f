#pragma once

// The Glimmercast's custom down-converter filter file: the file row follows a "Custom" filter,
// and "&Browse" picks a parameter file, whose full path (at most 100 characters, the stored
// field's width) is kept in the file box's tag and shown shortened.

#include <QString>

namespace strovel {

class frmConfigDetail;

// What a browse does with the dialog's answer: keep the file as it was (no answer, or the dialog
// cancelled before any file was chosen, which answers with the folder it started in), take the
// chosen path, or refuse it as too long to be stored.
enum class FilterPathAnswer { Keep, Take, TooLong };
FilterPathAnswer FilterPathAnswerOf(const QString& startPath, bool startedInFolder, const QString& answer);

// The file row on each showing of the editor: shown while either filter is "Custom".
void ShowFilterRowOnActivation(frmConfigDetail& f);
void BrowseFilterFile(frmConfigDetail& f);
void InstallFilterRules(frmConfigDetail& f);

} // namespace strovel
