#pragma once

// Helpers the version steps share.

#include <QDir>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

#include "database/schemachange.h"
#include "foundation/logging.h"
#include "platform/paths.h"
#include "platform/dao/dao.h"

namespace strovel::convert {

// The rows of a table with only `fields` read, for passes over wide tables whose rows do not depend on each
// other (the rows come in the engine's order, which need not be the stored one).
inline dao::Recordset FieldsOf(dao::Database& db, const QString& table, const QStringList& fields) {
    return db.OpenRecordset(QStringLiteral("SELECT [") + fields.join(QStringLiteral("], [")) +
                                QStringLiteral("] FROM [") + table + u']',
                            dao::dbOpenDynaset);
}

// One pass over a recordset: each row is edited, given its values by `set` and saved, changed or not.
template <typename Set> void EditEach(dao::Recordset rows, Set set) {
    for (; !rows.Eof(); rows.MoveNext()) {
        rows.Edit();
        set(rows);
        rows.Update();
    }
    rows.Close();
}

// That pass over a table in stored order.
template <typename Set> void EditEveryRow(dao::Database& db, const QString& table, Set set) {
    EditEach(db.OpenRecordset(table, dao::dbOpenTable), set);
}

// That pass reading and writing only `fields`, as FieldsOf.
template <typename Set>
void EditEveryRow(dao::Database& db, const QString& table, const QStringList& fields, Set set) {
    EditEach(FieldsOf(db, table, fields), set);
}

// A pass over a recordset that edits and saves only the rows `change` returns true for.
template <typename Change> void EditEachWhere(dao::Recordset rows, Change change) {
    for (; !rows.Eof(); rows.MoveNext()) {
        rows.Edit();
        if (change(rows))
            rows.Update();
        else
            rows.CancelUpdate();
    }
    rows.Close();
}

// That pass over a table in stored order.
template <typename Change> void EditRowsWhere(dao::Database& db, const QString& table, Change change) {
    EditEachWhere(db.OpenRecordset(table, dao::dbOpenTable), change);
}

// Edits the first row of a table (stored order) and saves it; a table without rows raises.
template <typename Set> void EditFirstRow(dao::Database& db, const QString& table, Set set) {
    dao::Recordset rows = db.OpenRecordset(table, dao::dbOpenTable);
    if (rows.Eof()) dao::Raise(dao::errNoCurrentRecord);
    rows.Edit();
    set(rows);
    rows.Update();
    rows.Close();
}

inline bool AddText(dao::Database& db, const QString& table, const QString& field, int size) {
    return AddField(db, table, field, kTextFieldType, size);
}

// A field's value compared with a literal exactly (letter case counts); Null equals nothing.
inline bool Is(const QVariant& value, const char* literal) {
    return !value.isNull() && value.toString() == QLatin1String(literal);
}

// A Yes/No, number or text field as a whole number (Null as 0).
inline int Number(const QVariant& value) {
    return value.isNull() ? 0 : value.toInt();
}

// What an old video mode becomes: the mode proper, its resolution and the video types and standards.
struct VideoModeChange {
    const char* old;
    const char* mode;
    int resolution;
    const char* inputType;
    const char* otherOutputType; // the Glimmercast's output; the Encoder's copies its input
    const char* otherOutputStd;
};
// The change for an old video mode (exact text), or nullptr for Null and any other text.
const VideoModeChange* FindVideoMode(const QVariant& old);
// The change for the [Old Video Mode] of a configuration row. A mode the table does not know leaves the row's video
// settings empty: it is logged as a warning naming the configuration and noted for the conversion's closing message.
const VideoModeChange* ConvertOldVideoMode(dao::Recordset& row, const QString& procedure);
// The configurations noted since the last call, each as "Encoder configuration "Name" (video mode "1080p/25")";
// the list is emptied. A conversion takes it once before its steps and once at its end.
QStringList TakeUnknownVideoModes();
// Tells the operator once which configurations must have their video settings set again (nothing when none).
void TellUnknownVideoModes(const QStringList& configurations);

// A parameter of the user database's [System Parameters] read as a 16-bit integer: `missing` when no row has the
// pair; a Null or out-of-range value raises.
int16_t SystemParameterInteger(dao::Database& db, int parameterClass, int parameter, int16_t missing);

// Steps that a configuration table gets alike in the user database and in a project:
// the separate input and output video settings of release 3;
void AddVideoSettingsFields(dao::Database& db, const QString& configurations);
// the matte controls and audio time-code rate (every row: no matte, that rate) and the CDL group of the
// configurations and their windows;
void AddMatteAndCdl(dao::Database& db, const QString& configurations, int16_t audioRate);
// the window-group fields and flags, with two more text messages;
void AddWindowGroups(dao::Database& db, const QString& configurations);
// a stored hardware ID dropped from system configurations and the Glimmercast's KeyKode-reader rows;
void DropStoredHardwareIds(dao::Database& db, const QString& configurations);
// the filtered frame-pulse texts, and (glimmercastSlate) the Glimmercast's virtual slate at event start;
void FilteredFramePulses(dao::Database& db, const QString& table, bool glimmercastSlate);
// the Glimmercast's code sources following its video time-code reader;
void GlimmercastCodeSources(dao::Database& db, const QString& configurations);
// the switch that sends colour decisions in ANC, off;
void AddCdlAncEnable(dao::Database& db, const QString& configurations);
// the Encoder's output standard defaulting to its video mode.
void EncoderOutputStandard(dao::Database& db, const QString& configurations);

// Makes a field anew: it is renamed "Old <field>", added again by `add`, given back its values by `copy` (the row
// and the old value in, the value to store out; the old value as it is when none) in every row or only the first,
// and the renamed one dropped. False, and nothing done, when the rename cannot be made (no such field).
bool RecreateField(dao::Database& db, const QString& table, const QString& field, const std::function<bool()>& add,
                   const std::function<QVariant(dao::Recordset&, const QVariant&)>& copy = {},
                   bool firstRowOnly = false);

// A Text field made anew at another size, its values kept.
inline bool ResizeText(dao::Database& db, const QString& table, const QString& field, int size,
                       bool firstRowOnly = false) {
    return RecreateField(db, table, field, [&] { return AddText(db, table, field, size); }, {}, firstRowOnly);
}

// The downconverter's parameter folder: the HDZ folder of the program folder, ending in "/". A path longer than
// the field's `size` characters cannot be stored: the field gets "" and the log a W line.
inline QString HdzParameterFolder(int size, const QString& procedure) {
    const QString folder = QDir(ProgramFolder()).filePath(QStringLiteral("HDZ")) + u'/';
    if (folder.size() <= size) return folder;
    LogWarning(QStringLiteral("modConvert"), procedure,
               QStringLiteral("The program folder is too long for [HDZ Parameter File], which is left empty: ") +
                   folder);
    return QString("");
}

} // namespace strovel::convert
