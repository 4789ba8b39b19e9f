/*
 * Takes one database file through its whole conversion, driven by a ConversionKind that supplies
 * the steps, texts and callbacks. ConvertDatabaseFile reads the version, gets consent, closes the
 * file for the backup, reopens it and does all changes in one transaction on gwsMain. The ladder
 * and the group tests go by the global gsDBVersion, which has to be set before they run and must
 * not change while they do. Callbacks differ in where they run: `closing` can still be rolled
 * back, `afterCommit` cannot.
 */
#include "database/convert/conversion.h"
#include "database/convert/steps.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "database/dbfiles.h"
#include "database/frmprogress.h"
#include "database/schemachange.h"
#include "database/versions.h"
#include "foundation/errors.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/pump.h"
#include "platform/vb.h"

namespace strovel {

namespace {

const QString kModule = QStringLiteral("modConvert");

QString ConvertingFailed(const QString& path) {
    return QStringLiteral("Error converting file ") + path + u'.';
}

// Resolves links and relative parts, so that two spellings of one path compare equal. A file that
// does not exist gives an empty text.
QString SameFile(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

// A missing row and a Null version both raise, which ConvertDatabaseFile turns into its message
// about a file too old or corrupted.
QVariant StoredVersion(dao::Database& db) {
    dao::Recordset general = db.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable, dao::dbReadOnly);
    if (general.Eof()) throw StrovelError(dao::errNoCurrentRecord, QStringLiteral("No current record."), kModule);
    const QVariant stored = general[QStringLiteral("Database Version")];
    general.Close();
    if (stored.isNull()) throw StrovelError(vb::kErrInvalidNull, QStringLiteral("Invalid use of Null"), kModule);
    return stored;
}

int RunConversionSteps(dao::Database& db, const std::vector<ConversionStep>& steps, frmProgress* progress,
                       const QString& last) {
    int advances = 0;
    for (const ConversionStep& step : steps) {
        // Stops instead of skipping, so the steps must be listed with rising thresholds.
        if (!last.isEmpty() && IsOlderVersion(last, step.threshold)) break;
        if (!step.group.isEmpty() && !IsOlderVersion(gsDBVersion, step.group)) continue;
        // Counted with or without a progress window, and also when the step itself is then not
        // run.
        if (step.advance) {
            ++advances;
            if (progress) progress->IncProgress(QString());
        }
        // Tests the version from before the conversion, not the one in the file, which a step such
        // as Project1_1_55 may already have rewritten.
        if (IsOlderVersion(gsDBVersion, step.threshold)) step.run(db);
    }
    return advances;
}

// A table without a row raises instead of gaining one; during a conversion that rolls everything
// back.
void WriteFileVersion(dao::Database& db, const QString& version) {
    dao::Recordset general = db.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable);
    if (general.Eof()) throw StrovelError(dao::errNoCurrentRecord, QStringLiteral("No current record."), kModule);
    general.Edit();
    general.SetField(QStringLiteral("Database Version"), version);
    general.Update();
    general.Close();
}

bool ConvertDatabaseFile(const QString& path, const ConversionKind& kind) {
    dao::Database db;
    std::unique_ptr<frmProgress> progress;
    bool inTransaction = false;
    bool result = false;
    const QString name = FileNameOfPath(path, true);
    auto report = [&](const QString& message, const std::exception& error) {
        ReportError(message, QString(), kModule, kind.procedure, error);
    };

    // Has its own try block because a failure this early gets a different message, and there is no
    // transaction to undo yet.
    QVariant stored;
    try {
        db = gwsMain.OpenDatabase(path);
        stored = StoredVersion(db);
    } catch (const std::exception& error) {
        report(ConvertingFailed(path) + QStringLiteral("\n\n") + kind.fileWhat +
                   QStringLiteral(" version precedes the original release version 1.1.0 or is corrupted."),
               error);
        if (db.IsOpen()) db.Close();
        return false;
    }

    try {
        NormalizeVersion(stored);
        // A file newer than the current version passes here too and is accepted without
        // conversion.
        if (!IsOlderVersion(gsDBVersion, kind.current)) {
            if (kind.whenCurrent) kind.whenCurrent(db);
            db.Close();
            return true;
        }
        const QString question = kind.fileWhat + QStringLiteral(" (") + path +
                                 QStringLiteral(") needs to be converted to the latest version.\n"
                                                "A backup copy of your current file will be made.\n\n"
                                                "Do you wish to continue?");
        if (MsgDialog(question, vbOKCancel + vbQuestion, QStringLiteral("Confirmation")) != vbOK) {
            db.Close();
            return false;
        }
        if (IsOlderVersion(gsDBVersion, kFirstReleaseVersion)) MsgDialog(kind.earlyWarning);
        if (kind.progress) {
            progress = std::make_unique<frmProgress>();
            progress->InitProgress(50, 0, QStringLiteral("Backing up \r\n") + name + QStringLiteral(" ..."));
            PumpEvents();
        }
        // The backup copies the file on disk, so it is closed first and opened again afterwards.
        db.Close();
        if (MakeBackup(path).isEmpty()) {
            // The backup reported its own failure when its copy failed; all names taken it did not.
            ReportError(ConvertingFailed(path), QString(), kModule, kind.procedure,
                        StrovelError(75, QStringLiteral("No backup copy of the file could be made."), kModule));
            if (progress) progress->StopProgress();
            return false;
        }
        db = gwsMain.OpenDatabase(path);
        gwsMain.BeginTrans();
        inTransaction = true;
        // Discards names left by an earlier conversion that failed before showing them.
        convert::TakeUnknownVideoModes();

        if (progress) {
            progress->InitProgress(50, 0, QStringLiteral("Converting \r\n") + name + QStringLiteral(" ..."));
            PumpEvents();
        }
        RunConversionSteps(db, kind.steps, progress.get());
        // The master itself may be the file being converted, and it is not fitted to itself.
        if (!kind.masterPath.isEmpty() && SameFile(kind.masterPath) != SameFile(path)) {
            dao::Database master = gwsMain.OpenDatabase(kind.masterPath, false, true);
            FitToMaster(db, master);
            master.Close();
        }
        if (kind.closing) kind.closing(db);
        // Written last and in the same transaction, so the new version never stands in a file
        // without the new layout.
        WriteFileVersion(db, kind.current);
        gwsMain.CommitTrans();
        // Cleared at once, so that an error in the calls below does not try to roll back a
        // finished transaction.
        inTransaction = false;
        if (progress) progress->StopProgress();
        convert::TellUnknownVideoModes(convert::TakeUnknownVideoModes());
        if (kind.afterCommit) kind.afterCommit(db);
        result = true;
    } catch (const std::exception& error) {
        // A failing rollback is swallowed so that the error reported is the one that stopped the
        // conversion.
        if (inTransaction) {
            try {
                gwsMain.Rollback();
            } catch (const std::exception&) {
            }
        }
        report(ConvertingFailed(path), error);
        result = false;
    }
    // Clean-up errors do not alter the result already decided.
    try {
        if (db.IsOpen()) db.Close();
        if (progress && progress->Visible()) progress->StopProgress();
    } catch (const std::exception&) {
    }
    return result;
}

} // namespace strovel
