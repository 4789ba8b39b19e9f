// The start-up conversion of the user database TsanUser.mdb from any earlier release: consent, backup, the
// ladder of version steps in one transaction of gwsMain, the fit to the master file, passwords that can no longer
// be checked made blank, the new version with a history row, then the keep-in-step work and the window check.

#include "database/convert/update_user.h"

#include <QStringList>
#include <functional>
#include <memory>

#include "database/checkwindows.h"
#include "database/configwindows.h"
#include "database/convert/conversion.h"
#include "database/convert/steps.h"
#include "database/convert/user_steps.h"
#include "database/dbfiles.h"
#include "database/frmprogress.h"
#include "database/parameterrows.h"
#include "database/schemachange.h"
#include "database/versions.h"
#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "platform/error.h"
#include "platform/prompts.h"
#include "platform/pump.h"
#include "users/password.h"

namespace strovel {

namespace {

const QString kModule = QStringLiteral("modConvert");
const QString kProcedure = QStringLiteral("Update_TSANUSER");

// The groups of the ladder: a step inside one is looked at (its progress advance included) only while the
// version is older than the group's threshold.
const QString kGroup1_2 = QStringLiteral("0001.0002.0024");
// A file at 0001.0003.0050 is not older than the 1.2 limit, so that group is passed over; it is
// older than this one, where only the empty 1.3.53 entry is still newer than the file.
const QString kGroup1_3 = QStringLiteral("0001.0003.0053");
const QString kGroup1_4 = QStringLiteral("0001.0004.0020");
const QString kGroup1_5 = QStringLiteral("0001.0005.0087");
const QString kGroup3_0 = QStringLiteral("0003.0000.0065");

// Stands in the ladder where a version changes no data, or where only the progress bar has to
// advance.
void Nothing(dao::Database&) {}

// The user IDs whose stored password is not a hash this program can check, after giving each the hash of a
// blank password.
QStringList BlankOldPasswords(dao::Database& db) {
    // Runs inside the conversion's transaction, so a later failure before the commit brings the
    // old passwords back. The IDs are collected for the message that the operator sees after the
    // commit.
    QStringList users;
    dao::Recordset rows = db.OpenRecordset(QStringLiteral("Users"), dao::dbOpenTable);
    for (; !rows.Eof(); rows.MoveNext()) {
        const QVariant stored = rows[QStringLiteral("Password")];
        // Null counts as a password that cannot be checked, so a user without a stored one gets
        // the blank hash as well and is named in the list.
        if (!stored.isNull() && IsPasswordHash(stored.toString())) continue;
        const QString user = rows[QStringLiteral("User ID")].toString();
        rows.Edit();
        // The user ID goes into the hash along with the blank password, so it is worked out for
        // each row and one result must not be reused for all users.
        rows.SetField(QStringLiteral("Password"), HashPassword(user, QString()));
        rows.Update();
        LogWarning(kModule, kProcedure,
                   QStringLiteral("Password of user ") + user +
                       QStringLiteral(" was stored in an older form and is now blank"));
        users << user;
    }
    rows.Close();
    return users;
}

// Unlike the project ladder's fixed text, the comment stored here comes from the last described
// step that ran; it is empty when none did.
void AppendHistoryRow(dao::Database& db, const QString& history) {
    dao::Recordset general = db.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable);
    general.AddNew();
    general.SetField(QStringLiteral("Database Version"), kUserDBVersion);
    general.SetField(QStringLiteral("Comments"), history);
    general.Update();
    general.Close();
}

// Runs work that reports its own failures in one transaction of its own and keeps whatever it stored: the same
// outcome as storing each change at once, written to disk once.
void StoredTogether(const std::function<void()>& work) {
    // The work must not let an exception out, because nothing here rolls back and the transaction
    // would stay open. Both callers use this only when the conversion's own transaction is
    // finished or was never begun.
    gwsMain.BeginTrans();
    work();
    gwsMain.CommitTrans();
}

// Serves the successful end and the failure path alike. The pointer is null when no progress
// window was made, as when the operator declined, and again after a first call, so a repeated call
// does nothing. An error while stopping is dropped so that the window is still released and an
// earlier error is not hidden.
void StopAndRelease(std::unique_ptr<frmProgress>& progress) {
    if (!progress) return;
    try {
        progress->StopProgress();
    } catch (const std::exception&) {
    }
    progress.reset();
}

// Asks, backs up, converts and commits. False when the user declined; raises on a failure, with
// `inTransaction` telling the caller whether there is a transaction to roll back.
bool ConvertOldUserDatabase(std::unique_ptr<frmProgress>& progress, bool& inTransaction) {
    LogWarning(kModule, kProcedure, gsUserDBPath + QStringLiteral(" Ver: ") + gsDBVersion +
                                        QStringLiteral(" needs to be converted."));
    const QString question = QStringLiteral("Your user configuration file (") + gsUserDBPath +
                             QStringLiteral(") needs to be converted to the latest version.\n"
                                            "A backup copy of your current file will be made.\n\n"
                                            "Do you wish to continue?");
    // Declining returns before the database is closed or the progress window made, so nothing has
    // to be undone.
    if (MsgDialog(question, vbOKCancel + vbQuestion, QStringLiteral("Confirmation")) != vbOK) {
        LogWarning(kModule, kProcedure, QStringLiteral("User chose to not update TSANUSER"));
        return false;
    }
    // This is only a warning: after it is closed, the conversion goes on with the same ladder.
    if (IsOlderVersion(gsDBVersion, kFirstReleaseVersion))
        MsgDialog(QStringLiteral("User configuration file version precedes the original release version 1.1.0.  "
                                 "Unexpected results may occur."),
                  vbExclamation, QStringLiteral("Warning"));

    // The window is stored in the caller's pointer, so that the caller can still take it down when
    // something below raises.
    progress = std::make_unique<frmProgress>();
    progress->InitProgress(50, 0, QStringLiteral("Backing up TsanUser ..."));
    PumpEvents();
    LogDebug(kModule, kProcedure, QStringLiteral("Backing up ") + gsUserDBPath);
    // The file is closed so that the backup is not taken while this handle has it open. Until it
    // is opened again gdbUser is unusable; a failure in between is met by the caller, which
    // reopens it.
    gdbUser.Close();
    // Without a backup the conversion must not start. The error is raised before BeginTrans, so
    // inTransaction is still false and the caller attempts no rollback.
    if (MakeBackup(gsUserDBPath).isEmpty())
        throw StrovelError(75, QStringLiteral("No backup copy of the file could be made."), kModule);
    gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
    gwsMain.BeginTrans();
    // Set only once BeginTrans has succeeded, so the caller never rolls back a transaction that
    // did not begin.
    inTransaction = true;

    progress->InitProgress(50, 0, QStringLiteral("Converting TsanUser ..."));
    PumpEvents();
    LogDebug(kModule, kProcedure, QStringLiteral("Converting TsanUser ..."));
    auto history = std::make_shared<QString>();
    // The returned list is dropped on purpose: the call empties what an earlier conversion may
    // have noted, so that the list taken after the commit names only configurations of this file.
    convert::TakeUnknownVideoModes();
    RunConversionSteps(gdbUser, UserConversionSteps(history), progress.get());
    dao::Database master = gwsMain.OpenDatabase(gsUserMasterDBPath, false, true);
    // The fit follows the ladder, so the master is compared with a file that has been through its
    // steps, and it shares their transaction.
    FitToMaster(gdbUser, master);
    master.Close();
    const QStringList blanked = BlankOldPasswords(gdbUser);

    LogAll(kModule, kProcedure, QStringLiteral("Conversion done, updating database version to ") + kUserDBVersion);
    // The version is written after the steps, the fit and the passwords but in the same
    // transaction, so the file cannot carry the new number without those changes. After a rollback
    // it still has its old version and is offered for conversion again at the next start.
    WriteFileVersion(gdbUser, kUserDBVersion);
    AppendHistoryRow(gdbUser, *history);
    LogAll(kModule, kProcedure, QStringLiteral("Commiting changes"));
    gwsMain.CommitTrans();
    // Cleared at once, because the messages and window work below can still raise, and the caller
    // must not then roll back a transaction that is already committed.
    inTransaction = false;

    // Both messages wait for the commit, so they speak only of stored changes and no open
    // transaction waits for the operator to close a dialog.
    convert::TellUnknownVideoModes(convert::TakeUnknownVideoModes());
    if (!blanked.isEmpty())
        MsgDialog(QStringLiteral("The passwords of these users were kept in a form this version cannot check and are "
                                 "now blank:\n\n") +
                      blanked.join(QStringLiteral(", ")) +
                      QStringLiteral("\n\nEach of them logs in with a blank password; please set new passwords with "
                                     "Tools, \"Change Password...\"."),
                  vbInformation, QStringLiteral("Passwords"));
    // This work has a second transaction of its own: a failure here no longer undoes the converted
    // file.
    StoredTogether([] {
        LogAll(kModule, kProcedure, QStringLiteral("Add New windows from TSANSYS"));
        AddNewWindows(gdbUser, false);
        LogAll(kModule, kProcedure, QStringLiteral("Copy New system parameters from TSANSYS"));
        AddNewSysParameters();
        DeleteCineParameters();
    });
    StopAndRelease(progress);
    return true;
}

} // namespace

// The ladder for the user database; the caller keeps the shared text and reads it after the steps
// have run. A described step overwrites what an earlier one left: a file at 3.1.61 runs 3.1.62,
// which sets nothing, then 3.1.64 and 3.2.4, and ends with the text of 3.2.4.
std::vector<ConversionStep> UserConversionSteps(const std::shared_ptr<QString>& history) {
    auto describing = [history](void (*step)(dao::Database&), const QString& text) {
        return [history, step, text](dao::Database& db) {
            // The step runs first, so one that raises does not leave its description behind.
            step(db);
            *history = text;
        };
    };
    return {
        {QStringLiteral("0001.0001.0015"), kGroup1_2, false, User1_1_15},
        {QStringLiteral("0001.0001.0018"), kGroup1_2, true, User1_1_18},
        {QStringLiteral("0001.0001.0038"), kGroup1_2, true, User1_1_38},
        {QStringLiteral("0001.0001.0039"), kGroup1_2, true, User1_1_39},
        {QStringLiteral("0001.0001.0045"), kGroup1_2, true, User1_1_45},
        {QStringLiteral("0001.0001.0050"), kGroup1_2, true, User1_1_50},
        {QStringLiteral("0001.0001.0055"), kGroup1_2, true, User1_1_55},
        {QStringLiteral("0001.0002.0017"), kGroup1_2, true, User1_2_17},
        {QStringLiteral("0001.0002.0024"), kGroup1_2, true, User1_2_24},
        {QStringLiteral("0001.0003.0008"), kGroup1_3, true, User1_3_8},
        {QStringLiteral("0001.0003.0012"), kGroup1_3, true, User1_3_12},
        {QStringLiteral("0001.0003.0017"), kGroup1_3, true, User1_3_17},
        {QStringLiteral("0001.0003.0043"), kGroup1_3, true, User1_3_43},
        {QStringLiteral("0001.0003.0053"), kGroup1_3, false, Nothing},
        {QStringLiteral("0001.0004.0001"), kGroup1_4, true, User1_4_1},
        {QStringLiteral("0001.0004.0006"), kGroup1_4, true, User1_4_6},
        {QStringLiteral("0001.0004.0014"), kGroup1_4, false, Nothing},
        {QStringLiteral("0001.0004.0017"), kGroup1_4, true, User1_4_17},
        {QStringLiteral("0001.0004.0018"), kGroup1_4, true, User1_4_18},
        {QStringLiteral("0001.0004.0020"), kGroup1_4, true, User1_4_20},
        // The release's commit points inside 1.5.15, 1.5.40 and 3.1.50 commit nothing: the conversion is one
        // transaction, so that a failure leaves the file as it was and no step ever meets its own output.
        {QStringLiteral("0001.0005.0015"), kGroup1_5, true, User1_5_15},
        {QStringLiteral("0001.0005.0020"), kGroup1_5, true, User1_5_20},
        {QStringLiteral("0001.0005.0035"), kGroup1_5, true, User1_5_35},
        {QStringLiteral("0001.0005.0040"), kGroup1_5, true, User1_5_40},
        {QStringLiteral("0001.0005.0042"), kGroup1_5, true, User1_5_42},
        {QStringLiteral("0001.0005.0048"), kGroup1_5, true, User1_5_48},
        {QStringLiteral("0001.0005.0052"), kGroup1_5, true, User1_5_52},
        {QStringLiteral("0001.0005.0053"), kGroup1_5, true, User1_5_53},
        {QStringLiteral("0001.0005.0057"), kGroup1_5, true, User1_5_57},
        {QStringLiteral("0001.0005.0068"), kGroup1_5, true, User1_5_68},
        {QStringLiteral("0001.0005.0080"), kGroup1_5, false, User1_5_80},
        {QStringLiteral("0001.0005.0083"), kGroup1_5, false, User1_5_83},
        {QStringLiteral("0001.0005.0087"), kGroup1_5, false, User1_5_87},
        // The advance after the last step of release 1.5.
        {QStringLiteral("0001.0005.0087"), kGroup1_5, true, Nothing},
        {QStringLiteral("0003.0000.0001"), kGroup3_0, false, User3_0_1},
        {QStringLiteral("0003.0000.0038"), kGroup3_0, false, User3_0_38},
        {QStringLiteral("0003.0000.0039"), kGroup3_0, false, User3_0_39},
        {QStringLiteral("0003.0000.0042"), kGroup3_0, false, User3_0_42},
        {QStringLiteral("0003.0000.0046"), kGroup3_0, false, User3_0_46},
        {QStringLiteral("0003.0000.0049"), kGroup3_0, false, User3_0_49},
        {QStringLiteral("0003.0000.0050"), kGroup3_0, false, User3_0_50},
        {QStringLiteral("0003.0000.0051"), kGroup3_0, false, User3_0_51},
        {QStringLiteral("0003.0000.0060"), kGroup3_0, false, User3_0_60},
        {QStringLiteral("0003.0000.0064"), kGroup3_0, false, User3_0_64},
        {QStringLiteral("0003.0000.0065"), kGroup3_0, false, User3_0_65},
        {QStringLiteral("0003.0001.0030"), QString(), false, User3_1_30},
        {QStringLiteral("0003.0001.0050"), QString(), false, User3_1_50},
        {QStringLiteral("0003.0001.0060"), QString(), false, describing(User3_1_60, kUser3_1_60History)},
        {QStringLiteral("0003.0001.0061"), QString(), false, describing(User3_1_61, kUser3_1_61History)},
        {QStringLiteral("0003.0001.0062"), QString(), false, User3_1_62},
        {QStringLiteral("0003.0001.0064"), QString(), false, describing(User3_1_64, kUser3_1_64History)},
        {QStringLiteral("0003.0002.0004"), QString(), false, describing(User3_2_4, kUser3_2_4History)},
    };
}

// True means that the database is current, or has just been converted, and that its windows were
// checked. False covers both a declined and a failed conversion; only the failure is reported to
// the operator here.
bool Update_TSANUSER() {
    std::unique_ptr<frmProgress> progress;
    bool inTransaction = false;
    try {
        LogInfo(kModule, kProcedure, QStringLiteral("Checking version of ") + gsUserDBPath);
        // The comparison below reads gsDBVersion and not a result of this call, so that global
        // must hold the file's version in its padded form by then.
        NormalizeVersion(StoredVersion(gdbUser));
        // The conversion is entered only for an older file, so false here can only mean that the
        // operator declined; failures arrive as exceptions.
        if (IsOlderVersion(gsDBVersion, kUserDBVersion) && !ConvertOldUserDatabase(progress, inTransaction))
            return false;
    } catch (const std::exception& error) {
        if (inTransaction) {
            // A rollback that fails is passed over in silence, so that the error reported next is
            // the one that stopped the conversion.
            try {
                gwsMain.Rollback();
            } catch (const std::exception&) {
            }
        }
        // Reported after the rollback, so the transaction is not kept open while the operator
        // reads the message.
        ReportError(QStringLiteral("Error converting TSANUSER database."), QString(), kModule, kProcedure, error);
        StopAndRelease(progress);
        // The file is as it was; the handle is left open on it for whoever ends the program.
        try {
            // The handle is closed if the failure came between closing the file for the backup and
            // opening it again. A second failure is ignored, since the first has been reported and
            // the result is false either way.
            if (!gdbUser.IsOpen()) gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
        } catch (const std::exception&) {
        }
        return false;
    }
    LogAll(kModule, kProcedure, QStringLiteral("Copy New windows from TSANSYS"));
    // Reached by files that were already current as well as by converted ones, so the windows are
    // checked at each successful start. It stands outside the try block, so its errors do not pass
    // through the conversion's error report.
    StoredTogether([] { CheckWindows(gdbUser, false); });
    return true;
}

} // namespace strovel
