/*
 * Starts outside programs and finds, creates and picks folders, using Qt in place of system calls.
 * A program that does not start and a folder that cannot be made go to ReportError as numbered
 * errors, and neither function returns a status. Callers that need to know whether a folder is
 * there can ask FolderExists afterwards.
 */
#include "foundation/winservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "foundation/errors.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/pump.h"

namespace strovel {

namespace {

const QString kModule = QStringLiteral("modCommon");

// The command as one line for messages: the program and its arguments separated by blanks.
QString CommandText(const QString& program, const QStringList& arguments) {
    return (QStringList{program} + arguments).join(QLatin1Char(' '));
}

QString StandardFolder(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location);
}

} // namespace

QString GetWindowsVersion() {
    return QStringLiteral("2.6.2");
}

// The time-out counts from the moment the program has started; a negative one waits until the
// program ends. The caller's thread is held meanwhile.
void RunAndWait(const QString& program, const QStringList& arguments, int windowStyle, int32_t timeoutMs) {
    (void)windowStyle;
    // The application is the parent, so an object left behind at the time-out still has an owner.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted(-1)) {
        // Read before the delete, since the text comes from the process object.
        const QString reason = process->errorString();
        delete process;
        ReportError(QStringLiteral("Error starting task ") + CommandText(program, arguments), QString(), kModule,
                    QStringLiteral("RunAndWait"), StrovelError(53, QStringLiteral("File not found: ") + reason));
        return;
    }
    PumpEvents();
    // A program still running at the time-out is left to run; its process object goes when it ends.
    if (!process->waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        // The signal comes from the object itself, so it is deleted later from the event loop and
        // not inside its own signal.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return;
    }
    delete process;
}

// A folder number outside the cases leaves the path empty and gives empty text, with nothing
// created.
QString GetSpecialFolder(int folder) {
    QString path;
    switch (folder) {
    case CSIDL_DESKTOP:
        path = StandardFolder(QStandardPaths::DesktopLocation);
        break;
    case CSIDL_PERSONAL:
        path = StandardFolder(QStandardPaths::DocumentsLocation);
        break;
    case CSIDL_APPDATA:
        path = StandardFolder(QStandardPaths::GenericConfigLocation);
        break;
    case CSIDL_LOCAL_APPDATA:
        path = StandardFolder(QStandardPaths::GenericDataLocation);
        break;
    case CSIDL_COMMON_APPDATA:
        path = AppDataBaseFolder();
        break;
    default:
        break;
    }
    if (path.isEmpty()) return QString();
    // The system's special folders always exist; a fresh account may lack them here
    // (~/.local/share), and the start creates only its own folder below them.
    QDir().mkpath(path);
    // The closing slash lets callers append a name directly.
    return QDir::cleanPath(path) + QLatin1Char('/');
}

// Makes one level only: mkdir does not create parents, so a missing parent is checked for first
// and gets its own error. Anything already at the path, file or folder, is an error too, and any
// other failure of mkdir is reported as a denied permission.
void CreateFolder(const QString& path) {
    try {
        const QFileInfo info(path);
        if (info.exists()) throw StrovelError(58, QStringLiteral("File already exists"));
        if (!info.dir().exists()) throw StrovelError(76, QStringLiteral("Path not found"));
        if (!QDir().mkdir(path)) throw StrovelError(70, QStringLiteral("Permission denied"));
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error creating folder ") + path, QString(), kModule, QStringLiteral("CreateFolder"),
                    e);
    }
}

// A file of that name gives false.
bool FolderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString BrowseForFolder(const QString& title, const QString& rootFolder, const QString& initialFolder,
                        controls::Form* owner, bool includeFiles) {
    (void)owner;
    (void)includeFiles;
    QString start = initialFolder;
    // The root folder serves only as a starting place when no initial folder is given; it does not
    // keep the operator inside it.
    if (start.isEmpty() && !rootFolder.isEmpty() && QFileInfo(rootFolder).isDir()) start = rootFolder;
    return Prompts().folderDialog(title.isEmpty() ? QStringLiteral("Select A Directory") : title, start);
}

} // namespace strovel
