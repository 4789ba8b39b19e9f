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

// The name the setup window keeps its own rows under while it is open (its working copy of the
// setup's head offsets and parameters, which the windows it opens change): it holds an apostrophe,
// which a new name may not, and a control character that no name is typed with, and it fits the
// name columns.
QString WorkingSetupName();

// Gives the setup `target` a fresh copy of the head-offset and parameter rows of the setup `source`,
// or of every template row when `source` is Null (an empty list): the rows `target` held go first,
// and so do rows with a Null or empty setup name.
void CopySetupRows(const QVariant& source, const QString& target);

// The stored configurations of the user database ([Configurations]) that name the setup `from` name `to`
// instead, so that a renamed setup stays theirs. Run inside the caller's transaction; a failure raises.
void RenameSetupInConfigurations(const QString& from, const QString& to);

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
// current row. The rows under `rowsFrom` become the setup's head offsets and parameters, taking the
// name it is saved under; the rows that name held before go, and so do those of the setup's name
// before the save. An empty `rowsFrom` stands for the edited setup's own rows (they follow its new
// name); a setup added with it gets no rows here. The stored configurations that named the setup
// follow its new name (RenameSetupInConfigurations). A failure rolls everything back, abandons the
// row edit and raises.
void StoreTelecineSetup(dao::Recordset& setups, bool add, const TelecineSetupFields& fields,
                        const QString& rowsFrom = QString());

} // namespace strovel
