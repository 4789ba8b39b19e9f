// Project steps of late release 1.5: window switches, wider texts, the retired generator settings, the tag-change
// capture setting, downconverter and SDI output settings, the episode and the clear-comments switch.

#include "database/convert/project_steps.h"

#include "database/convert/steps.h"
#include "database/dbfiles.h"
#include "foundation/settings.h"
#include "platform/vb.h"

namespace strovel {

using convert::AddText;
using convert::EditEveryRow;

namespace {

const QString kConfiguration = QStringLiteral("Configuration");
const QString kWindows = QStringLiteral("Character Windows");

// A switch of every window, off, when the field is new.
void AddWindowSwitch(dao::Database& db, const QString& added, const QString& written) {
    if (AddField(db, kWindows, added, dao::dbBoolean, 0))
        EditEveryRow(db, kWindows, [&](dao::Recordset& row) { row.SetField(written, false); });
}

// The SDI program output follows the user's old window setting (system parameter 0/3).
QString SdiProgramOutput() {
    dao::Recordset parameters =
        gdbUser.OpenRecordset(QStringLiteral("System Parameters"), dao::dbOpenTable, dao::dbReadOnly);
    parameters.SetIndex(QStringLiteral("PrimaryKey"));
    parameters.Seek(QStringLiteral("="), {0, 3});
    QString text = QStringLiteral("No Windows");
    const QVariant stored = parameters.NoMatch() ? QVariant() : parameters[QStringLiteral("Value")];
    if (!stored.isNull()) {
        const int32_t value = vb::CLng(stored);
        // A positive value showed windows as well: they stay on the output.
        text = value == 0      ? QStringLiteral("Clean")
               : value < -256 ? QStringLiteral("Virtual Slate Windows")
                              : QStringLiteral("All Windows");
    }
    parameters.Close();
    return text;
}

} // namespace

void Project1_5_48(dao::Database& db) {
    AddWindowSwitch(db, QStringLiteral("Ignore1"), QStringLiteral("IGNORE1"));
}

void Project1_5_52(dao::Database& db) {
    AddWindowSwitch(db, QStringLiteral("Double Height"), QStringLiteral("Double Height"));
}

void Project1_5_53(dao::Database& db) {
    convert::ResizeText(db, kConfiguration, QStringLiteral("Character Style"), 30);
}

// The character generator's own settings go; the tag-change capture setting and the time-code breaks come from
// the configuration's capture mode (a configuration without one keeps its breaks).
void Project1_5_57(dao::Database& db) {
    for (const char* field :
         {"Gen Mode",   "VITC1 Lines",    "VITC2 Lines", "Drop Frame",  "RDR Assign",   "KK Jam",      "Key Info",
          "Char Size",  "Char Style",     "Video Standard", "KK Head Offset", "Horz Char Size", "Display Level",
          "RAM Test",   "Serial Test",    "Film Frame",  "Full Stop",   "Auto Centre",  "VCG Fields",  "VCG Symbols",
          "No Code Jam", "VCG GPI",       "KK Stats View", "RAM View",  "NoVRAM View"})
        DeleteField(db, kConfiguration, QString::fromLatin1(field));
    AddField(db, kConfiguration, QStringLiteral("Capture Mode TAG Change"), dao::dbInteger, 0);
    EditEveryRow(db, kConfiguration, [](dao::Recordset& row) {
        if (row[QStringLiteral("Capture Mode")].isNull()) {
            row.SetField(QStringLiteral("Capture Mode TAG Change"), 0);
            return;
        }
        const QString mode = CaptureModeKey(row);
        row.SetField(QStringLiteral("Capture Mode TAG Change"), CaptureMapValue(mode, "TAG Change"));
        row.SetField(QStringLiteral("Capture Mode VTR TC Break"), CaptureMapValue(mode, "VTR TC Break"));
        row.SetField(QStringLiteral("Capture Mode ATR TC Break"), CaptureMapValue(mode, "ATR TC Break"));
    });
}

// The report's video mode, as wide as the configuration's.
void Project1_5_66(dao::Database& db) {
    AddText(db, QStringLiteral("TEMP_REPORT"), QStringLiteral("Video Mode"), 15);
}

void Project1_5_68(dao::Database& db) {
    convert::ResizeText(db, kConfiguration, QStringLiteral("Text Message"), 40);
}

// Downconverter settings; its parameter file is looked for in the program folder's HDZ folder.
void Project1_5_80(dao::Database& db) {
    constexpr int kParameterFileSize = 100;
    for (const char* field : {"HDZ Process Mode", "HDZ Horiz Filter", "HDZ Vert Filter"})
        AddText(db, kConfiguration, QString::fromLatin1(field), 25);
    AddText(db, kConfiguration, QStringLiteral("HDZ Parameter File"), kParameterFileSize);
    const QString folder = convert::HdzParameterFolder(kParameterFileSize, QStringLiteral("Update_PROJECT"));
    EditEveryRow(db, kConfiguration, [&](dao::Recordset& row) {
        row.SetField(QStringLiteral("HDZ Process Mode"), QStringLiteral("Field Processing"));
        row.SetField(QStringLiteral("HDZ Horiz Filter"), QStringLiteral("Default"));
        row.SetField(QStringLiteral("HDZ Vert Filter"), QStringLiteral("Default"));
        row.SetField(QStringLiteral("HDZ Parameter File"), folder);
    });
}

void Project1_5_83(dao::Database& db) {
    AddText(db, kConfiguration, QStringLiteral("SDI Prog Out"), 25);
    const QString text = SdiProgramOutput();
    EditEveryRow(db, kConfiguration, [&](dao::Recordset& row) { row.SetField(QStringLiteral("SDI PRog Out"), text); });
}

// The project's episode; the production window forgets its place; comments are cleared on capture.
void Project1_5_87(dao::Database& db) {
    AddText(db, QStringLiteral("Project"), QStringLiteral("Episode"), 8);
    EditEveryRow(db, QStringLiteral("Project"), [](dao::Recordset& row) { row.SetField(QStringLiteral("Episode"), QString("")); });
    WriteIni(QStringLiteral("Desktop"), QStringLiteral("ProductionPosition"), QString(), gsUserIniFile);
    ModifyFieldName(db, kConfiguration, QStringLiteral("Capture Get Film UB"), QStringLiteral("Clear Comments on Capture"),
                    false);
    EditEveryRow(db, kConfiguration,
                 [](dao::Recordset& row) { row.SetField(QStringLiteral("Clear Comments on Capture"), true); });
}

} // namespace strovel
