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

// The oldest project version this release converts; older files are refused once their version is read.
const QString kOldestConvertedProject = QStringLiteral("0001.0005.0087");

// The description of the ladder's last step, which every conversion runs: the master's history row.
const QString kLastStepDescription = QStringLiteral("Allow Film Rate to be zero length string");

void AppendHistoryRow(dao::Database& db) {
    if (FileNameOfPath(db.Name()).toUpper() != QLatin1String("MASTPROJ.MDB")) return;
    dao::Recordset general = db.OpenRecordset(QStringLiteral("General"), dao::dbOpenTable);
    general.AddNew();
    general.SetField(QStringLiteral("Database Version"), kProjectDBVersion);
    general.SetField(QStringLiteral("Comments"), kLastStepDescription);
    general.Update();
    general.Close();
}

} // namespace

std::vector<ConversionStep> ProjectConversionSteps() {
    // The film-rate descriptions are shared by the two steps that use them, for this one conversion.
    auto rates = std::make_shared<FilmRateDescriptions>();
    const QString release3 = QStringLiteral("0003.0000.0065");
    return {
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

bool Update_PROJECT(const QString& path) {
    ConversionKind kind;
    kind.procedure = QStringLiteral("Update_PROJECT");
    kind.current = kProjectDBVersion;
    kind.oldest = kOldestConvertedProject;
    kind.fileWhat = QStringLiteral("Project file");
    kind.earlyWarning =
        QStringLiteral("Project version precedes the original release version 1.1.0.  Unexpected results may occur.");
    kind.masterPath = gsMasterProjectPath;
    kind.progress = true;
    kind.steps = ProjectConversionSteps();
    kind.whenCurrent = [](dao::Database& db) { CheckWindows(db, true); };
    kind.closing = [](dao::Database& db) {
        AddNewWindows(db, true);
        AppendHistoryRow(db);
    };
    kind.afterCommit = [](dao::Database& db) { CheckWindows(db, true); };
    return ConvertDatabaseFile(path, kind);
}

} // namespace strovel
