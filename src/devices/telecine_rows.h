#pragma once

// The rows of a telecine setup: its [Telecine Setups] row and the [Head Offsets] and
// [Telecine Parameters] rows that carry its name. Copies go through the system database's staging
// tables ([Head Offsets Temp], [Telecine Parameters Temp]), each emptied first, naming their
// columns (the template parameters hold [Telecine Type] where the user's hold [Telecine Setup]).
// Statements run without failing on refused rows: a row that would repeat a key is left out.
// Names and paths are bound values. Errors reach the caller unless said otherwise.

#include <QString>
#include <QStringList>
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

// Setup names are told apart without regard to case, as the database's keys are.
bool SameSetupName(const QString& a, const QString& b);

// Whether a [Telecine Setups] row holds the name.
bool SetupNameSaved(const QString& name);

// `madeUnder` below: the names the setup window typed and made rows under (a head-offset or
// parameter window opened, or a type change applied, for a name not yet saved), latest last. Those
// rows follow the name the window saves; rows under a name that are none of these nor the saved
// setup's own are leftovers and give way.

// The copies after a setup was added under `newName`, from the list's current setup `current`
// (Null for an empty list): the rows made under the typed names are gathered under the new name
// (those made under `newName` itself first, then the latest typed name's), leftovers under
// `newName` go; a table where the new setup then has rows is left so, otherwise rows with a Null or
// empty setup name are removed and the current setup's rows copied.
void CopyRowsForNewSetup(const QVariant& current, const QString& newName, const QStringList& madeUnder = {});

// Moves the head-offset and parameter rows of setup `from` to the name `to` (also when the names
// are equal, rewriting the same rows), with the rows made under the typed names: one row per key,
// the rows made under `to` itself first, then those of the latest typed name, and `from`'s own
// fill the keys they lack. Leftovers `to` held before go. Run inside the caller's transaction.
void RenameSetupRows(const QString& from, const QString& to, const QStringList& madeUnder = {});

// The stored configurations of the user database ([Configurations]) that name the setup `from` name `to`
// instead, so that a renamed setup stays theirs. Run inside the caller's transaction; a failure raises.
void RenameSetupInConfigurations(const QString& from, const QString& to);

// Deletes the rows made under the typed names that no saved setup holds (the setup window was
// cancelled).
void DeleteRowsMadeUnder(const QStringList& madeUnder);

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
// current row, whose head-offset and parameter rows move to the new name first, with those made
// under `madeUnder` (RenameSetupRows), and whose stored configurations follow the name
// (RenameSetupInConfigurations). A failure rolls everything back, abandons the row edit and raises.
void StoreTelecineSetup(dao::Recordset& setups, bool add, const TelecineSetupFields& fields,
                        const QStringList& madeUnder = {});

} // namespace strovel
