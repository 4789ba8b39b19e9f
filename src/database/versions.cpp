/*
 * Reads the version stored in the system database, brings it into a fixed-width form and compares
 * that as text with the lowest accepted one. NormalizeVersion also leaves its result in the shared
 * version variables, which hold the file handled last. The start-up check stamps the program
 * version only after the comparison has passed, so a refused database is not written to.
 */
#include "database/versions.h"

#include "database/dbfiles.h"
#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "platform/error.h"
#include "platform/vb.h"
#include "strovel_version.h"

namespace strovel {

namespace {

const QString kModule = QStringLiteral("modConvert");

// One part of a version: its leading number, rounded half to even into 16 bits (Overflow beyond).
int16_t VersionPart(const QString& text) {
    return vb::CInt(vb::Val(text));
}

QString FourDigits(int16_t part) {
    // Padding comes first and cutting second: 27 becomes "000027" and then "0027".
    return (QStringLiteral("0000") + QString::number(part)).right(4);
}

} // namespace

QString NormalizeVersion(const QVariant& stored) {
    if (stored.isNull()) throw StrovelError(vb::kErrInvalidNull, QStringLiteral("Invalid use of Null"), kModule);
    const QString text = stored.toString();
    const qsizetype first = text.indexOf(u'.');
    // The second search is skipped when there is no first dot, so one test below catches both
    // missing dots.
    const qsizetype second = first < 0 ? -1 : text.indexOf(u'.', first + 1);
    if (second < 0)
        throw StrovelError(vb::kErrInvalidCall, QStringLiteral("Invalid procedure call or argument"), kModule);
    // All three parts are converted before any shared variable is set, so an overflow in one
    // leaves the previous file's version complete.
    const int16_t major = VersionPart(text.left(first));
    // For "3.2.4" the dots are at 1 and 3, so this takes one character from position 2, the "2".
    const int16_t minor = VersionPart(text.mid(first + 1, second - first - 1));
    const int16_t build = VersionPart(text.mid(second + 1));
    giDBVersionMajor = major;
    giDBVersionMinor = minor;
    giDBVersionBuild = build;
    gsDBVersion = FourDigits(major) + u'.' + FourDigits(minor) + u'.' + FourDigits(build);
    return gsDBVersion;
}

bool IsOlderVersion(const QString& normalised, const QString& constant) {
    // Text order equals numeric order only because each group is padded: "0003.0002.0004" sorts
    // before "0003.0010.0000", while "3.2.4" would sort after "3.10.0".
    return QString::compare(normalised, constant, Qt::CaseSensitive) < 0;
}

QString ProgramVersionStamp(int major, int minor, int revision) {
    return QStringLiteral("S%1.%2.%3")
        .arg(major)
        .arg(minor)
        .arg((QStringLiteral("000") + QString::number(revision)).right(3));
}

bool Update_TSANSYS() {
    const QString procedure = QStringLiteral("Update_TSANSYS");
    try {
        LogInfo(kModule, procedure, QStringLiteral("Checking version of ") + gsSystemDBPath);

        // The current version is the last row in the order of the table's primary key.
        dao::Recordset general = gdbSystem.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable, dao::dbReadOnly);
        // The index must be set before MoveLast, since it decides which row is the last.
        general.SetIndex(QStringLiteral("PrimaryKey"));
        general.MoveLast();
        const QVariant stored = general[QStringLiteral("Database Version")];
        general.Close();
        // A Null or malformed version throws here and ends in the handler below, so the check
        // fails just as it does for a version that is too old.
        const QString version = NormalizeVersion(stored);

        if (IsOlderVersion(version, kSystemDBMinimumVersion)) {
            const QString closing =
                QStringLiteral(") is incompatible with this version of the program.  Program is being terminated.");
            MsgDialog(QStringLiteral("The version of your system configuration file (") + gsSystemDBPath +
                          QStringLiteral(" Ver: ") + version + closing,
                      48, QStringLiteral("Warning"));
            LogError(kModule, procedure,
                     QStringLiteral("Your ") + gsSystemDBPath + QStringLiteral(" Ver: ") + version + closing);
            return false;
        }
        LogInfo(kModule, procedure,
                gsSystemDBPath + QStringLiteral(" Ver: ") + version + QStringLiteral(" is compatible."));

        // The stamp goes into the first row in stored order.
        general = gdbSystem.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable);
        // No index is set this time, so the recordset stays on the row it opened at, which need
        // not be the row the version came from.
        general.Edit();
        general.SetField(QStringLiteral("Program Version"),
                         ProgramVersionStamp(STROVEL_VERSION_MAJOR, STROVEL_VERSION_MINOR, STROVEL_VERSION_PATCH));
        general.Update();
        general.Close();
        return true;
    } catch (const std::exception& error) {
        ReportError(QStringLiteral("Error checking TSANSYS database version."), QString(), kModule, procedure, error);
        return false;
    }
}

} // namespace strovel
