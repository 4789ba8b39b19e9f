/*
 * Shows message, input, file, folder and colour dialogs through Qt, translating flag numbers,
 * filter texts and packed colours to Qt's forms and back. Callers reach the dialogs through
 * Prompts(), which gives the installed service or, when there is none, a shared on-screen one.
 * MessageButtons fixes the order of the buttons, and the default button, the escape button and the
 * returned result all rely on it.
 */
#include "platform/prompts.h"
#include "platform/controls/typed_keys.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>

namespace strovel {

QList<int> MessageButtons(int flags) {
    // The low three bits choose the button set; values without a case of their own get a single
    // OK.
    switch (flags & 7) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

// The answer when the box is dismissed without a choice: Cancel if offered, else the last button,
// so Yes/No gives No and Abort/Retry/Ignore gives Ignore.
int MessageCancelResult(int flags) {
    const QList<int> buttons = MessageButtons(flags);
    return buttons.contains(vbCancel) ? vbCancel : buttons.last();
}

namespace {

QtPrompts& OnScreen() {
    static QtPrompts prompts;
    return prompts;
}

// Returns a reference to the pointer itself, so InstallPrompts can replace what Prompts() reads.
PromptService*& Current() {
    static PromptService* current = nullptr;
    return current;
}

QString ButtonText(int result) {
    switch (result) {
    case vbOK:
        return QStringLiteral("OK");
    case vbCancel:
        return QStringLiteral("Cancel");
    case vbAbort:
        return QStringLiteral("&Abort");
    case vbRetry:
        return QStringLiteral("&Retry");
    case vbIgnore:
        return QStringLiteral("&Ignore");
    case vbYes:
        return QStringLiteral("&Yes");
    default:
        return QStringLiteral("&No");
    }
}

QString TitleOrProgram(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

} // namespace

QWidget* WindowSpokenOver() {
    // A modal window comes first, so that a new dialog opens above the window that is blocking the
    // others.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

PromptService& Prompts() {
    return Current() ? *Current() : OnScreen();
}

// Passing null goes back to the on-screen dialogs. The service is not owned here and must outlive
// its use; the returned pointer lets the caller restore the earlier one.
PromptService* InstallPrompts(PromptService* service) {
    PromptService* previous = Current();
    Current() = service;
    return previous;
}

int QtPrompts::messageBox(const QString& text, int flags, const QString& title) {
    // Keys typed from now on belong to the dialog.
    const controls::WindowAsked asked;
    QMessageBox box(WindowSpokenOver());
    box.setWindowTitle(TitleOrProgram(title));
    box.setText(text);
    switch (flags & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    const QList<int> results = MessageButtons(flags);
    QList<QPushButton*> buttons;
    for (int result : results) {
        const auto role = result == vbCancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        buttons << box.addButton(ButtonText(result), role);
    }
    // Bits 8 and 9 hold the default button, counted from 0, cut to the last one present: 0x200
    // asks for index 2, which in a Yes/No box becomes 1, No.
    const int defaultIndex = std::min<int>((flags >> 8) & 3, int(buttons.size()) - 1);
    box.setDefaultButton(buttons[defaultIndex]);
    // The lookup cannot miss, because MessageCancelResult picks from the same list that made the
    // buttons.
    box.setEscapeButton(buttons[results.indexOf(MessageCancelResult(flags))]);
    box.exec();
    const int chosen = int(buttons.indexOf(static_cast<QPushButton*>(box.clickedButton())));
    // With no button recorded as clicked the index is -1, and the box answers as if it had been
    // dismissed.
    return chosen >= 0 ? results[chosen] : MessageCancelResult(flags);
}

QString QtPrompts::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    // Keys typed from now on belong to the dialog.
    const controls::WindowAsked asked;
    bool ok = false;
    const QString text = QInputDialog::getText(WindowSpokenOver(), TitleOrProgram(title), prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    // Cancel gives an empty text, so a caller testing for emptiness sees the same as for OK on an
    // empty field.
    return ok ? text : QString();
}

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken as pairs of label and patterns, and a last part without a partner is
    // dropped. "Text (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i].trimmed();
        // The label often shows its patterns already; Qt reads them from the last brackets.
        if (label.endsWith(QLatin1Char(')')) && label.contains(QLatin1Char('(')))
            label = label.left(label.lastIndexOf(QLatin1Char('('))).trimmed();
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        filters << label + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString SaveSuffix(const FileDialogRequest& request) {
    // An explicit extension wins, and *.txt, .txt and txt all give txt.
    if (!request.defaultExt.isEmpty())
        return QString(request.defaultExt).remove(QLatin1String("*.")).remove(QLatin1Char('.'));
    if (!request.save) return QString();
    const QStringList parts = request.filter.split(QLatin1Char('|'));
    // filterIndex counts from 1 and the patterns sit at odd positions: index 2 gives part 3, the
    // pattern of the second pair.
    const qsizetype at = 2 * qsizetype(request.filterIndex - 1) + 1;
    if (request.filterIndex < 1 || at >= parts.size()) return QString();
    // Only a single plain pattern names a suffix; *.* or a list such as *.txt;*.log gives none, so
    // no extension is forced on the user.
    static const QRegularExpression plain(QStringLiteral("^\\*\\.([A-Za-z0-9_]+)$"));
    const QRegularExpressionMatch m = plain.match(parts[at].trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

QString QtPrompts::fileDialog(const FileDialogRequest& request) {
    // Keys typed from now on belong to the dialog.
    const controls::WindowAsked asked;
    QFileDialog dialog(WindowSpokenOver(), request.title, request.initialDir, QtFileFilter(request.filter));
    const QStringList filters = dialog.nameFilters();
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (const QString suffix = SaveSuffix(request); !suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt asks before overwriting unless told otherwise, so the option is set when the flag is
        // absent.
        if (!(request.flags & cdlOFNOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

QString QtPrompts::folderDialog(const QString& title, const QString& initialDir) {
    // Keys typed from now on belong to the dialog.
    const controls::WindowAsked asked;
    return QFileDialog::getExistingDirectory(WindowSpokenOver(), title, initialDir);
}

int QtPrompts::showModal(ModalWindow& window) {
    return window.execOnScreen();
}

uint32_t QtPrompts::colorDialog(uint32_t startColor, const QString& title) {
    // Keys typed from now on belong to the dialog.
    const controls::WindowAsked asked;
    // Red is in the lowest byte, then green, then blue: 0x0000FF is pure red and 0xFF0000 pure
    // blue. The return value is packed the same way.
    const QColor start(int(startColor & 0xFF), int((startColor >> 8) & 0xFF), int((startColor >> 16) & 0xFF));
    const QColor chosen = QColorDialog::getColor(start, WindowSpokenOver(), title);
    // Cancelling yields an invalid colour, and the caller then gets its starting value back
    // unchanged, bits above the three colour bytes included.
    if (!chosen.isValid()) return startColor;
    return uint32_t(chosen.red()) | uint32_t(chosen.green()) << 8 | uint32_t(chosen.blue()) << 16;
}

} // namespace strovel
