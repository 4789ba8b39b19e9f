/*
 * Brings a project file to kProjectDBVersion by handing ConvertDatabaseFile a ladder of steps and
 * the work to do around it. The steps themselves are the functions of project_steps.h; here they
 * only get their version, group and progress flag. Two of them share one cache of film-rate
 * descriptions, which lives as long as the ladder. The window checks and the master project's
 * history row are not steps but separate hooks, so they do not depend on which steps the file
 * still needed.
 */
#include "database/convert/update.h"

#include <memory>

#include "database/checkwindows.h"
#include "database/configwindows.h"
#include "database/convert/project_steps.h"
#include "database/dbfiles.h"
#include "database/versions.h"
#include "foundation/textutil.h"

namespace strovel {

namespace {

// The description of the ladder's last step, which every conversion runs: the master's history row.
const QString kLastStepDescription = QStringLiteral("Allow Film Rate to be zero length string");

// Ordinary projects get no history row: the file is recognised by its name alone, in any letter
// case and whatever its folder, by the same test that keeps 3.1.62 from giving the master an
// owner.
void AppendHistoryRow(dao::Database& db) {
    if (FileNameOfPath(db.Name()).toUpper() != QLatin1String("MASTPROJ.MDB")) return;
    dao::Recordset general = db.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable);
    general.AddNew();
    general.SetField(QStringLiteral("Database Version"), kProjectDBVersion);
    // The text is fixed and does not follow the steps that ran, so it fits only while 3.2.8 ends
    // the ladder. A step added after that one needs its own description here.
    general.SetField(QStringLiteral("Comments"), kLastStepDescription);
    general.Update();
    general.Close();
}

} // namespace

// The two lambdas hold the cache through a shared pointer captured by value, so it outlives this
// function and goes with the last copy of the steps. Each call makes a new cache, and so
// descriptions looked up for one project are not carried into the next.
std::vector<ConversionStep> ProjectConversionSteps() {
    // The film-rate descriptions are shared by the two steps that use them, for this one conversion.
    auto rates = std::make_shared<FilmRateDescriptions>();
    // Each limit equals the version of the last step in its group. A file at 0001.0003.0043 is not
    // older than release1_3, so the 1.2 and 1.3 groups are passed over and 1.4.1 is its first
    // step. A step added at the end of a group must raise that group's limit too, or files at the
    // old limit would miss it.
    const QString release1_2 = QStringLiteral("0001.0002.0024");
    const QString release1_3 = QStringLiteral("0001.0003.0043");
    const QString release1_4 = QStringLiteral("0001.0004.0021");
    const QString release1_5 = QStringLiteral("0001.0005.0087");
    const QString release3 = QStringLiteral("0003.0000.0065");
    return {
        {QStringLiteral("0001.0001.0015"), release1_2, false, Project1_1_15},
        {QStringLiteral("0001.0001.0017"), release1_2, true, Project1_1_17},
        {QStringLiteral("0001.0001.0038"), release1_2, true, Project1_1_38},
        {QStringLiteral("0001.0001.0039"), release1_2, true, Project1_1_39},
        {QStringLiteral("0001.0001.0041"), release1_2, true, Project1_1_41},
        {QStringLiteral("0001.0001.0045"), release1_2, true, Project1_1_45},
        {QStringLiteral("0001.0001.0050"), release1_2, true, Project1_1_50},
        {QStringLiteral("0001.0001.0055"), release1_2, true, Project1_1_55},
        {QStringLiteral("0001.0002.0017"), release1_2, true, Project1_2_17},
        {QStringLiteral("0001.0002.0024"), release1_2, true, Project1_2_24},
        {QStringLiteral("0001.0003.0003"), release1_3, true, Project1_3_3},
        {QStringLiteral("0001.0003.0008"), release1_3, true, Project1_3_8},
        {QStringLiteral("0001.0003.0012"), release1_3, true, Project1_3_12},
        {QStringLiteral("0001.0003.0020"), release1_3, true, Project1_3_20},
        {QStringLiteral("0001.0003.0043"), release1_3, true, Project1_3_43},
        {QStringLiteral("0001.0004.0001"), release1_4, true, Project1_4_1},
        {QStringLiteral("0001.0004.0017"), release1_4, true, Project1_4_17},
        {QStringLiteral("0001.0004.0020"), release1_4, true, Project1_4_20},
        {QStringLiteral("0001.0004.0021"), release1_4, true, Project1_4_21},
        {QStringLiteral("0001.0005.0001"), release1_5, true, Project1_5_1},
        {QStringLiteral("0001.0005.0016"), release1_5, true, Project1_5_16},
        {QStringLiteral("0001.0005.0020"), release1_5, true, Project1_5_20},
        {QStringLiteral("0001.0005.0027"), release1_5, true, Project1_5_27},
        {QStringLiteral("0001.0005.0040"), release1_5, true, Project1_5_40},
        {QStringLiteral("0001.0005.0042"), release1_5, true, Project1_5_42},
        {QStringLiteral("0001.0005.0048"), release1_5, true, Project1_5_48},
        {QStringLiteral("0001.0005.0052"), release1_5, true, Project1_5_52},
        {QStringLiteral("0001.0005.0053"), release1_5, true, Project1_5_53},
        {QStringLiteral("0001.0005.0057"), release1_5, true, Project1_5_57},
        {QStringLiteral("0001.0005.0066"), release1_5, false, Project1_5_66},
        {QStringLiteral("0001.0005.0068"), release1_5, true, Project1_5_68},
        {QStringLiteral("0001.0005.0080"), release1_5, true, Project1_5_80},
        {QStringLiteral("0001.0005.0083"), release1_5, true, Project1_5_83},
        {QStringLiteral("0001.0005.0087"), release1_5, true, Project1_5_87},
        {QStringLiteral("0003.0000.0001"), release3, false, Project3_0_1},
        {QStringLiteral("0003.0000.0038"), release3, false, Project3_0_38},
        {QStringLiteral("0003.0000.0042"), release3, false, Project3_0_42},
        {QStringLiteral("0003.0000.0049"), release3, false, Project3_0_49},
        {QStringLiteral("0003.0000.0050"), release3, false, Project3_0_50},
        {QStringLiteral("0003.0000.0057"), release3, false, Project3_0_57},
        {QStringLiteral("0003.0000.0065"), release3, false, Project3_0_65},
        {QStringLiteral("0003.0001.0038"), QString(), false, [rates](dao::Database& db) { Project3_1_38(db, *rates); }},
        // The release's commit point after this step commits nothing: the conversion is one transaction.
        {QStringLiteral("0003.0001.0050"), QString(), false, Project3_1_50},
        {QStringLiteral("0003.0001.0060"), QString(), false, Project3_1_60},
        {QStringLiteral("0003.0001.0061"), QString(), false, Project3_1_61},
        {QStringLiteral("0003.0001.0062"), QString(), false, Project3_1_62},
        {QStringLiteral("0003.0001.0064"), QString(), false, [rates](dao::Database& db) { Project3_1_64(db, *rates); }},
        {QStringLiteral("0003.0002.0004"), QString(), false, Project3_2_4},
        {QStringLiteral("0003.0002.0008"), QString(), false, Project3_2_8},
    };
}

// Only describes the conversion; opening the file, the question to the operator and the
// transaction are left to ConvertDatabaseFile, whose result is returned unchanged.
bool Update_PROJECT(const QString& path) {
    ConversionKind kind;
    kind.procedure = QStringLiteral("Update_PROJECT");
    kind.current = kProjectDBVersion;
    kind.fileWhat = QStringLiteral("Project file");
    kind.earlyWarning =
        QStringLiteral("Project version precedes the original release version 1.1.0.  Unexpected results may occur.");
    kind.masterPath = gsMasterProjectPath;
    kind.progress = true;
    kind.steps = ProjectConversionSteps();
    kind.whenCurrent = [](dao::Database& db) { CheckWindows(db, true); };
    // The new windows come before the history row, so a failure raised while adding them leaves
    // the master without a row for this conversion.
    kind.closing = [](dao::Database& db) {
        AddNewWindows(db, true);
        AppendHistoryRow(db);
    };
    kind.afterCommit = [](dao::Database& db) { CheckWindows(db, true); };
    return ConvertDatabaseFile(path, kind);
}

} // namespace strovel
