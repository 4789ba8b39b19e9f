#pragma once

// The frame that brings a database file of an earlier release up to the current layout (module modConvert):
// read and normalise the version, ask, back up, run a ladder of version steps inside one transaction of
// gwsMain, fit the file to its master, write the new version and commit once. A failure anywhere rolls the
// whole conversion back, so the file (and the user database, which the same transaction covers) holds what it
// held before; the backup stays beside it.

#include <QString>
#include <functional>
#include <vector>

#include "platform/dao/dao.h"

namespace strovel {

class frmProgress;

// One version step: it runs when the file's version (gsDBVersion, as it was before the conversion) is older
// than its threshold. A step inside a group is not even looked at, its progress advance included, unless the
// version is older than the group's threshold (the innermost group: the outer ones hold larger thresholds).
struct ConversionStep {
    QString threshold;
    QString group;        // "" for a step outside every group
    bool advance = false; // moves the progress bar once before the step's test
    std::function<void(dao::Database&)> run;
};

// Runs the ladder for gsDBVersion; `last` (tests) leaves out every step whose threshold is above it. Returns the
// number of progress advances made.
int RunConversionSteps(dao::Database& db, const std::vector<ConversionStep>& steps, frmProgress* progress,
                       const QString& last = QString());

// What one kind of file needs of the frame.
struct ConversionKind {
    QString procedure;    // "Update_PROJECT": the error reporter's procedure name
    QString current;      // the version the conversion brings files to
    QString fileWhat;     // "Project file": the question and the unreadable-version message
    QString earlyWarning; // shown after consent for a file older than the first release
    QString masterPath;   // the master file whose layout the converted file takes ("" none)
    bool progress = false;
    std::vector<ConversionStep> steps;
    std::function<void(dao::Database&)> whenCurrent; // a file needing no conversion (it stays unchanged)
    std::function<void(dao::Database&)> closing;     // inside the transaction, after the ladder and the fit
    std::function<void(dao::Database&)> afterCommit; // outside any transaction
};

// True when the file may be used: it was current, or it has been converted and committed. The file is closed on
// every return.
bool ConvertDatabaseFile(const QString& path, const ConversionKind& kind);

// Fits a converted file to its master: each table both have takes the master's field definitions (values
// converted; one that cannot be raises, naming table, field and row), its field order (fields only the file has
// stay, after the others) and the master's indexes where the file lacks them. A table is rebuilt at most once,
// and only when something differs.
void FitToMaster(dao::Database& db, dao::Database& master);

// The version text of the first [General] row (stored order); raises for a missing table, row or value.
QVariant StoredVersion(dao::Database& db);

// The first row of [General] (stored order) holds the file's version.
void WriteFileVersion(dao::Database& db, const QString& version);

} // namespace strovel
