/*
 * Lets the user choose a parameter file for a custom down-converter filter and shows the row for
 * it only when it is wanted. Browsing opens the file dialog at the stored path or a default
 * folder, and a pure function judges the answer without touching the form. An accepted path lives
 * in the text box's tag, which is the value to read; the box's text is only a shortened form for
 * display. The rules must be installed once before the row reacts to the filter list.
 */
#include "configuration/config_filter.h"

#include "configuration/frmconfigdetail.h"
#include "foundation/msgdialog.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "platform/paths.h"
#include "shell/file_dialog.h"

#include <QDir>

namespace strovel {

namespace {

constexpr int kStoredPathLength = 100;
constexpr int16_t kShownPathLength = 55;

void ShowFilterRow(frmConfigDetail& f, bool shown) {
    SkipOnError([&] { f.txtFilterFile.SetVisible(shown); });
    // The label and the button copy the box's actual visibility, so the three stay together even
    // if setting the box failed.
    SkipOnError([&] { f.lblFilterFile.SetVisible(f.txtFilterFile.Visible()); });
    SkipOnError([&] { f.btnBrowseTarget.SetVisible(f.txtFilterFile.Visible()); });
}

bool IsCustom(const controls::ComboBox& filter) {
    return filter.Text() == QLatin1String("Custom");
}

} // namespace

FilterPathAnswer FilterPathAnswerOf(const QString& startPath, bool startedInFolder, const QString& answer) {
    if (answer.trimmed().isEmpty()) return FilterPathAnswer::Keep;
    // Compared only when the dialog started in the default folder; a stored file chosen again is
    // therefore taken, not treated as cancelled.
    if (startedInFolder && answer == startPath) return FilterPathAnswer::Keep;
    return answer.size() <= kStoredPathLength ? FilterPathAnswer::Take : FilterPathAnswer::TooLong;
}

void ShowFilterRowOnActivation(frmConfigDetail& f) {
    ShowFilterRow(f, IsCustom(f.cmbHorizFilter) || IsCustom(f.cmbVertFilter));
}

void BrowseFilterFile(frmConfigDetail& f) {
    QString start = f.txtFilterFile.Tag();
    const bool inFolder = start.isEmpty();
    // An empty tag means no file has been chosen yet.
    if (inFolder) start = QDir(ProgramFolder()).filePath(QStringLiteral("HDC")) + QLatin1Char('/');
    const QString answer =
        InputFilename(start, "TXT", "Firmware", "Downconverter Parameter Files|*.TXT|All files (*.*)|*.*", false);
    switch (FilterPathAnswerOf(start, inFolder, answer)) {
    case FilterPathAnswer::Keep:
        break;
    case FilterPathAnswer::Take:
        SkipOnError([&] { f.txtFilterFile.SetTag(answer); });
        SkipOnError([&] { f.txtFilterFile.SetText(ShortenPath(answer, kShownPathLength)); });
        break;
    case FilterPathAnswer::TooLong:
        MsgDialog("Filter File path is too long and can not be saved.", 48, "Warning");
        break;
    }
}

void InstallFilterRules(frmConfigDetail& f) {
    f.lblFilterFile.SetCaption("Custom Filter Parameter File:");
    f.txtFilterFile.SetText("Filter File");
    f.btnBrowseTarget.SetCaption("&Browse");
    ShowFilterRow(f, false);
    f.cmbHorizFilter.Click = [&f] { ShowFilterRow(f, IsCustom(f.cmbHorizFilter)); };
    f.btnBrowseTarget.Click = [&f] { BrowseFilterFile(f); };
}

} // namespace strovel
