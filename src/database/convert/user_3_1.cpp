// User database steps of releases 3.1 and 3.2: communication types, the Glimmercast's code sources, matte,
// audio rate and CDL settings, the users' name index and project ownership, and two repairs.

#include "database/convert/steps.h"
#include "database/convert/user_steps.h"
#include "database/dbfiles.h"
#include "database/keepinstep.h"
#include "foundation/dblookup.h"
#include "foundation/logging.h"
#include "platform/vb.h"

namespace strovel {

using convert::AddBoolean;
using convert::AddInteger;
using convert::AddText;
using convert::EditEveryRow;
using convert::EditRowsWhere;
using convert::kConfigurations;

namespace {

void LogStep(const char* version) {
    LogAll(kConvertModule, QStringLiteral("Update_TSANUSER"),
           QStringLiteral("adding version %1 changes").arg(QString::fromLatin1(version)));
}

} // namespace

void User3_1_30(dao::Database& db) {
    LogStep("3.1.30");
    EditRowsWhere(db, QStringLiteral("Devices"), [](dao::Recordset& row) {
        if (!row[QStringLiteral("CommType")].isNull()) return false;
        row.SetField(QStringLiteral("CommType"), 0);
        return true;
    });
}

void User3_1_50(dao::Database& db) {
    LogStep("3.1.50");
    convert::GlimmercastCodeSources(db, kConfigurations);
}

// Matte controls, the audio time-code rate from system parameter (25, 26), the CDL group and [General]'s
// comment field, which carries the history text.
void User3_1_60(dao::Database& db) {
    LogStep("3.1.60");
    convert::AddMatteAndCdl(db, kConfigurations, convert::SystemParameterInteger(db, 25, 26, 0));
    AddText(db, convert::kGeneral, QStringLiteral("Comments"), 250);
    convert::SetFirstGeneral(db, QStringLiteral("Comments"), QString(""));
}

void User3_1_61(dao::Database& db) {
    LogStep("3.1.61");
    convert::AddCdlAncEnable(db, kConfigurations);
}

// Users are found by name; administrators become project owners too.
void User3_1_62(dao::Database& db) {
    LogStep("3.1.62");
    const QString users = QStringLiteral("Users");
    convert::AppendIndexIgnoringErrors(db, users, QStringLiteral("Name"), {QStringLiteral("Name")});
    EditRowsWhere(db, users, [](dao::Recordset& row) {
        const int32_t permission = vb::CLng(row[QStringLiteral("Permission")]);
        if ((permission & static_cast<int32_t>(0xFFFF8000)) == 0) return false;
        // Or, not a sum: a row that has the owner bit already keeps its other bits.
        row.SetField(QStringLiteral("Permission"), permission | 16);
        return true;
    });
}

// Configurations without an audio time-code rate get their video standard's (30 for 24-frame or unknown ones).
void User3_1_64(dao::Database& db) {
    LogStep("3.1.64");
    EditRowsWhere(db, kConfigurations, [](dao::Recordset& row) {
        const QVariant stored = row[QStringLiteral("Audio Time Rate")];
        if (!stored.isNull() && stored.toInt() != 0) return false;
        const QVariant mode = row[QStringLiteral("Video Mode")];
        int16_t rate = mode.isNull() ? 0
                                     : LookupInteger(gdbSystem, QStringLiteral("Video Standards"),
                                                     QStringLiteral("Description"), QStringLiteral("Frame Rate"),
                                                     mode.toString());
        if (rate == 24 || rate == 0) rate = 30;
        row.SetField(QStringLiteral("Audio Time Rate"), rate);
        return true;
    });
}

void User3_2_4(dao::Database& db) {
    LogStep("3.2.4");
    convert::EncoderOutputStandard(db, kConfigurations);
}

} // namespace strovel
