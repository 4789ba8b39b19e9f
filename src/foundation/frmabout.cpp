/*
 * Collects the versions of the program, the system database and the KeyKode database and shows
 * them in a modal window. The constructor keeps the database handles and wires the events; the
 * databases are read only when the window loads. Each read is guarded on its own, so a failed one
 * costs its own entry and not the window. ShowAbout builds the window as a local, waits while it
 * is shown and unloads it before it goes out of scope.
 */
#include "foundation/frmabout.h"

#include <QDir>

#include "foundation/aboutinfo.h"
#include "foundation/formposition.h"
#include "foundation/logging.h"
#include "platform/paths.h"

namespace strovel {

namespace {

// The version read by `read`, or a note that it could not be read.
template <class Read> QString VersionOrNote(Read read) {
    // An empty version gives "(none)" and a thrown std::exception gives "(not available)", so the
    // reader can tell a database that answered without a version from one that could not be read.
    try {
        const QString version = read();
        return version.isEmpty() ? QStringLiteral("(none)") : version;
    } catch (const std::exception&) {
        return QStringLiteral("(not available)");
    }
}

} // namespace

frmAbout::frmAbout(dao::Workspace workspace, dao::Database systemDb, QString kkidPath)
    : Form(QStringLiteral("frmAbout"), controls::FormKind::Dialog), workspace_(std::move(workspace)),
      systemDb_(std::move(systemDb)),
      kkidPath_(kkidPath.isEmpty() ? QDir(ProgramFolder()).filePath(QStringLiteral("KKID.MDB")) : std::move(kkidPath)) {
    cmdOK.SetCaption(QStringLiteral("OK"));
    // The one button is both default and cancel, so Enter and Esc close the window alike.
    cmdOK.SetDefault(true);
    cmdOK.SetCancel(true);
    cmdSysInfo.SetCaption(QStringLiteral("&System Info..."));
    // The description keeps its two lines as written; the disclaimer wraps.
    lblDisclaimer.SetWordWrap(true);

    Load = [this] { Form_Load(); };
    Unload = [this](bool&) { LogInfo(Name(), QStringLiteral("Form_UnLoad"), QString()); };
    cmdOK.Click = [this] { UnloadForm(); };
    cmdSysInfo.Click = [this] { StartSysInfo(Name()); };
}

void frmAbout::Form_Load() {
    LogInfo(Name(), QStringLiteral("Form_Load"), QStringLiteral("Loading"));
    const QString systemVersion = VersionOrNote([this] { return SystemDatabaseVersion(systemDb_); });
    const QString kkidVersion = VersionOrNote([this] { return KeyKodeDatabaseVersion(workspace_, kkidPath_); });

    SetCaption(QStringLiteral("About ") + gsPRODUCT_TITLE);
    lblTitle.SetCaption(gsPRODUCT_TITLE);
    lblVersion.SetCaption(AboutVersionLines(ProgramVersionText(), systemVersion, kkidVersion));
    lblDescription.SetCaption(QStringLiteral("Film-to-video transfer logging for the Encoder and the Glimmercast.\n"
                                             "For support, contact Tessan or your dealer."));
    lblDisclaimer.SetCaption(QStringLiteral("Copyright (C) Tessan. All rights reserved.\n"
                                            "This program is protected by copyright law. Copying or distributing "
                                            "it, or any part of it, without permission is not allowed."));
    CenterForm(*this);
}

void ShowAbout(dao::Workspace workspace, dao::Database systemDb, controls::Form* owner) {
    frmAbout about(std::move(workspace), std::move(systemDb));
    about.Show(controls::vbModal, owner);
    about.UnloadForm();
}

} // namespace strovel
