// Project steps of release 1.1: film formats as a hardware option mask, the capture map per stimulus, VT roll
// names in eight characters, the longer operating mode and the KeyKode and ink-number window lengths.

#include "database/convert/project_steps.h"

#include "database/convert/conversion.h"
#include "database/convert/steps.h"
#include "database/dbfiles.h"
#include "database/keepinstep.h"
#include "database/parameterrows.h"
#include "foundation/dblookup.h"
#include "platform/error.h"
#include "platform/vb.h"

namespace strovel {

using convert::AddText;
using convert::EditEveryRow;
using convert::EditFirstRow;
using convert::EditRowsWhere;
using convert::Is;

namespace {

const QString kConfiguration = QStringLiteral("Configuration");

// Right-aligns every row's [VT Roll] in eight characters (the last eight of eight blanks and the name).
void RightAlignVtRolls(dao::Database& db, const QString& table) {
    EditEveryRow(db, table, {QStringLiteral("VT Roll")}, [](dao::Recordset& row) {
        const QVariant roll = row[QStringLiteral("VT Roll")];
        row.SetField(QStringLiteral("VT Roll"), (QStringLiteral("        ") + roll.toString()).right(8));
    });
}

} // namespace

int16_t CaptureMapValue(const QString& mode, const char* stimulus) {
    return LookupInteger(gdbSystem, QStringLiteral("Capture Modes"), QStringLiteral("Capture Mode"),
                         QString::fromLatin1(stimulus), mode);
}

QString CaptureModeKey(const dao::Recordset& row) {
    const QVariant mode = row[QStringLiteral("Capture Mode")];
    if (mode.isNull()) throw StrovelError(vb::kErrInvalidNull, QStringLiteral("Invalid use of Null"), kConvertModule);
    return mode.toString();
}

void Project1_1_15(dao::Database& db) {
    for (const char* flag : {"8perfenabled", "65mmenabled"})
        if (AddField(db, kConfiguration, QString::fromLatin1(flag), dao::dbBoolean, 0))
            EditFirstRow(db, kConfiguration, [&](dao::Recordset& row) { row.SetField(QString::fromLatin1(flag), false); });
}

// The four film-format flags become the hardware option mask: 1 3-perf, 2 film time code, 4 8-perf, 8 65 mm.
void Project1_1_17(dao::Database& db) {
    static const char* const kFlags[] = {"3Perf Enabled", "ARRI Enabled", "8perfenabled", "65mmenabled"};
    if (AddField(db, kConfiguration, QStringLiteral("HWOptions"), dao::dbInteger, 0)) {
        EditFirstRow(db, kConfiguration, [](dao::Recordset& row) {
            QVariant mask = 0;
            for (int bit = 0; bit < 4; ++bit) {
                const QVariant flag = row[QString::fromLatin1(kFlags[bit])];
                if (flag.isNull()) mask = QVariant(); // Null in the sum makes the mask Null
                if (!mask.isNull() && flag.toBool()) mask = mask.toInt() | (1 << bit);
            }
            row.SetField(QStringLiteral("HWOptions"), mask);
        });
    }
    for (const char* flag : kFlags)
        DeleteField(db, kConfiguration, QString::fromLatin1(flag));
}

// Time-code offsets, one capture-map value per stimulus in place of the capture switches, and capture settings.
void Project1_1_38(dao::Database& db) {
    struct Stimulus {
        const char* looked;
        const char* written;
        const char* oldFlag; // the switch that sets "Start Next Event" where the mode allows it
    };
    static const Stimulus kStimuli[] = {
        {"Lock Entry", "Capture Mode Lock Entry", nullptr},
        {"Lock Exit", "Capture Mode Lock Exit", nullptr},
        {"Telecine Stop", "Capture Mode Telecine Stop", nullptr},
        {"GPI", "Capture Mode GPI", "Capture Start GPI"},
        {"Frame Grab", "Capture Mode Frame Grab", "Capture Start Grab"},
        {"KeyKode Break", "Capture Mode KeyKode Break", "Capture Start KK"},
        {"Daily Roll Ink In", "Capture Mode Daily Roll Ink In", nullptr},
        {"Daily Roll Ink Out", "Capture Mode Daily Roll Ink Out", nullptr},
    };
    AddText(db, kConfiguration, QStringLiteral("Video TC Offset"), 11);
    AddText(db, kConfiguration, QStringLiteral("Audio TC Offset"), 11);
    for (const Stimulus& stimulus : kStimuli)
        AddField(db, kConfiguration, QString::fromLatin1(stimulus.written), dao::dbInteger, 0);
    for (const char* field : {"Capture Get Audio", "Capture Get KK", "Capture Get Ink"})
        AddField(db, kConfiguration, QString::fromLatin1(field), dao::dbBoolean, 0);
    AddField(db, kConfiguration, QStringLiteral("Capture In Delay"), dao::dbInteger, 0);
    AddField(db, kConfiguration, QStringLiteral("Capture Out Advance"), dao::dbInteger, 0);
    AddText(db, QStringLiteral("Daily"), QStringLiteral("Capture In Ink"), 7);
    AddText(db, QStringLiteral("Daily"), QStringLiteral("Capture Out Ink"), 7);

    EditFirstRow(db, kConfiguration, [](dao::Recordset& row) {
        row.SetField(QStringLiteral("Video TC Offset"), QStringLiteral("00:00:00:00"));
        row.SetField(QStringLiteral("Audio TC Offset"), QStringLiteral("00:00:00:00"));
        for (const Stimulus& stimulus : kStimuli) {
            int16_t value = CaptureMapValue(CaptureModeKey(row), stimulus.looked);
            if (stimulus.oldFlag && (value & 16) && row[QString::fromLatin1(stimulus.oldFlag)].toBool()) value |= 1;
            row.SetField(QString::fromLatin1(stimulus.written), value);
        }
        for (const char* field : {"Capture Get Audio", "Capture Get KK", "Capture Get Ink"})
            row.SetField(QString::fromLatin1(field), true);
        row.SetField(QStringLiteral("Capture In Delay"), 0);
        row.SetField(QStringLiteral("Capture Out Advance"), 0);
    });
    for (const char* field : {"Capture Start KK", "Capture Start GPI", "Capture Start VTR", "Capture Start ATR",
                              "Capture Start Grab"})
        DeleteField(db, kConfiguration, QString::fromLatin1(field));
}

// The user's telecine setups get the head offsets they lack (in the user database, inside the conversion).
void Project1_1_39(dao::Database&) {
    AddNewHeadOffsets();
}

void Project1_1_41(dao::Database& db) {
    dao::Recordset rolls = db.OpenRecordset(QStringLiteral("VT Rolls"), dao::dbOpenTable);
    const bool none = rolls.Eof();
    rolls.Close();
    if (none) return;
    RightAlignVtRolls(db, QStringLiteral("VT Rolls"));
    RightAlignVtRolls(db, QStringLiteral("Events"));
}

// The operating mode becomes a text of 40 characters.
void Project1_1_45(dao::Database& db) {
    convert::ResizeText(db, kConfiguration, QStringLiteral("Operating Mode"), 40, true);
}

void Project1_1_50(dao::Database& db) {
    AddField(db, kConfiguration, QStringLiteral("Capture Get Comments"), dao::dbBoolean, 0);
    EditFirstRow(db, kConfiguration, [](dao::Recordset& row) { row.SetField(QStringLiteral("Capture Get Comments"), false); });
}

// New lengths of the KeyKode and ink-number windows; the file records the release it has reached.
void Project1_1_55(dao::Database& db) {
    EditRowsWhere(db, QStringLiteral("Character Windows"), [](dao::Recordset& row) {
        const QVariant name = row[QStringLiteral("name")];
        int symbolLength = 0;
        if (Is(name, "KeyKode"))
            symbolLength = 9;
        else if (Is(name, "Ink Numbers"))
            symbolLength = 5;
        else
            return false;
        row.SetField(QStringLiteral("Length"), 8);
        row.SetField(QStringLiteral("Symbol Length"), symbolLength);
        row.SetField(QStringLiteral("Symbol On"), true);
        return true;
    });
    // The release's commit point after this write commits nothing: the conversion is one transaction.
    WriteFileVersion(db, QStringLiteral("0001.0001.0055"));
}

} // namespace strovel
