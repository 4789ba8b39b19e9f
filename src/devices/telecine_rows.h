#pragma once

// The rows of a telecine setup: its [Telecine Setups] row and the [Head Offsets] and
// [Telecine Parameters] rows that carry its name. Copies go through the system database's staging
// tables ([Head Offsets Temp], [Telecine Parameters Temp]), each emptied first, naming their
// columns (the template parameters hold [Telecine Type] where the user's hold [Telecine Setup]).
// Statements run without failing on refused rows: a row that would repeat a key is left out.
// Names and paths are bound values. Errors reach the caller unless said otherwise.

#include <QString>
#include <QVariant>

namespace strovel {

namespace dao {
class Recordset;
}

// A setup the user may neither delete nor rename: its name, trimmed and in upper case, begins with
// "SYSTEM DEFAULT".
bool IsSystemDefaultSetup(const QString& name);

// Which of the source's head-offset rows a copy adds to the target setup.
enum class HeadOffsetFilter {
    AllRows,
    // Only rows whose video standard, film gauge and film rate the target lacks, so the target's
    // learned offsets stay as they are.
    MissingRows,
};

// Gives the setup `target` head-offset rows under its name: the rows of the setup `source`, or every
// template row of the system database when `source` is Null.
void CopyHeadOffsets(const QVariant& source, const QString& target,
                     HeadOffsetFilter filter = HeadOffsetFilter::AllRows);

// Gives the setup `target` the telecine parameters of the setup `source`, or, when `source` is Null,
// the template rows of the system database (of every type: the first row of each class and
// parameter is kept).
void CopySetupParameters(const QVariant& source, const QString& target);

// Removes the head-offset rows that belong to no setup (a Null or empty name).
void DeleteUnnamedHeadOffsets();

// The copies after a setup was added under `newName`, from the list's current setup `current`
// (Null for an empty list): rows with a Null or empty setup name are removed first, and a table where the
// new setup has rows already (made while its window was open) is left as it is.
void CopyRowsForNewSetup(const QVariant& current, const QString& newName);

// Moves the head-offset and parameter rows of setup `from` to the name `to` (also when the names
// are equal, rewriting the same rows). Where `to` holds a row of the same key already, that row
// stays and the one of `from` goes. Run inside the caller's transaction.
void RenameSetupRows(const QString& from, const QString& to);

// Deletes the head-offset and parameter rows of the setup (its name as stored).
void DeleteSetupRows(const QString& name);

// The fields of a setup as the setup window holds them (the delays as typed).
struct TelecineSetupFields {
    QString name;
    QString description;
    QString telecineType;
    QString biphaseRate;
    QString framePulse;
    QString filmDelay;
    QString videoDelay;
};

// Stores the setup in one transaction of gwsMain: a new row of `setups` when `add`, else the
// current row, whose head-offset and parameter rows move to the new name first. A failure rolls
// everything back, abandons the row edit and raises.
void StoreTelecineSetup(dao::Recordset& setups, bool add, const TelecineSetupFields& fields);

} // namespace strovel
