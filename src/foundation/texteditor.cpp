/*
 * Opens a file through one replaceable function kept in a function-local static; while that is
 * empty, the file must exist and goes to the desktop's handler.
 */
#include "foundation/texteditor.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace strovel {

namespace {

std::function<bool(const QString&)>& Opener() {
    static std::function<bool(const QString&)> opener;
    return opener;
}

} // namespace

bool OpenInTextEditor(const QString& path) {
    if (Opener())
        return Opener()(path);
    return QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::function<bool(const QString&)> SetTextEditorOpener(std::function<bool(const QString&)> opener) {
    // Taken out first, because the next line overwrites the stored function.
    auto previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

} // namespace strovel
