/*
 * Turns the caller's path, filter and save flag into one dialog request, runs it through the
 * prompts and returns the chosen file. Cancelling and failing both give back the path that was
 * passed in, so callers detect them by comparing the result with it.
 */
#include "shell/file_dialog.h"

#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/textutil.h"
#include "platform/prompts.h"
#include "shell/project_state.h"

namespace strovel {

namespace {

// Dialog flags: overwrite prompt, hide read-only, keep the folder, path must exist (save);
// hide read-only, path and file must exist (open).
constexpr int kSaveFlags = 2062;
// 6148 is 4 + 2048 + 4096 in the order named above; the save value 2062 is 2 + 4 + 8 + 2048.
constexpr int kOpenFlags = 6148;

// Compares the whole filter text, so a filter that differs in one character gets "Default".
QString DefaultName(const QString& filter) {
    if (filter == kProjectFilter) return QStringLiteral("New Project");
    if (filter == kDailyFilter) return QStringLiteral("New Daily");
    return QStringLiteral("Default");
}

} // namespace

QString InputFilename(const QString& path, const QString& defaultExt, const QString& kind, const QString& filter,
                      bool save) {
    const QString procedure = QStringLiteral("InputFilename");
    try {
        FileDialogRequest request;
        request.save = save;
        if (path.isEmpty()) {
            request.initialDir = gsProjectDir;
        } else {
            request.initialDir = FolderOfPath(path, true);
            request.fileName = FileNameOfPath(path);
        }
        // A path that is just a folder brings no file name, so saving with kDailyFilter offers
        // "New Daily".
        if (save && request.fileName.isEmpty()) request.fileName = DefaultName(filter);
        request.title = save ? QStringLiteral("Select a name for the new ") + kind + QStringLiteral(" File")
                             : QStringLiteral("Select ") + kind + QStringLiteral(" File");
        request.flags = save ? kSaveFlags : kOpenFlags;
        request.filter = filter;
        request.filterIndex = 1;
        if (save) request.defaultExt = defaultExt;
        const QString chosen = Prompts().fileDialog(request);
        if (chosen.isEmpty()) {
            LogDebug(QStringLiteral("Main"), procedure, QStringLiteral("Cancelled"));
            return path;
        }
        LogDebug(QStringLiteral("Main"), procedure, chosen);
        return chosen;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Input file name error"), QString(), QStringLiteral("Main"), procedure, e);
        // After the report, the caller sees the same result as for a cancelled dialog.
        return path;
    }
}

} // namespace strovel
