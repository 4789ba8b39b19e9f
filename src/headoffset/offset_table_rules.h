#pragma once

// What the two head-offset table windows decide while they load and when a calibration window
// returns, kept apart from the windows: which rows they select (the setup name as a bound value),
// when they turn read-only, how a setup gets its rows, and which results they store.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "headoffset/calibration_commands.h"

namespace strovel::headoffset {

// The offsets a table window lists: KeyKode, or the film time code of one kind.
enum class OffsetTable { KeyKode, ARRI, Matrix };
OffsetTable FilmTCTable(FilmTCKind kind);
FilmTCKind TableKind(OffsetTable table); // ARRI for the KeyKode table

// The window caption, the offset column's heading and the [Head Offsets] field it shows.
struct OffsetTableTexts {
    QString caption;
    QString heading;
    QString field;
};
OffsetTableTexts TableTexts(OffsetTable table);

// The video standards of the unit's family, by hardware ID and HD operation; empty when the ID is
// none the table knows.
QStringList FamilyStandards(OffsetTable table, int hardwareID, bool hdResolution);

// The video standard flags the unit last reported.
struct VideoFlags {
    bool v525 = false;
    bool v625 = false;
    bool v1080p24 = false;
    bool v1080i60 = false;
    bool v1080i50 = false;
    bool v720p60 = false;
    bool Any() const { return v525 || v625 || v1080p24 || v1080i60 || v1080i50 || v720p60; }
    static VideoFlags Current();
};
// The standard the unit reports, as [Head Offsets] names it; empty when none is known.
QString UnitStandard(OffsetTable table, int hardwareID, const VideoFlags& flags);

// The Encoder's film options that let the KeyKode table list more gauges.
struct GaugeOptions {
    bool threePerf = false;
    bool eightPerf = false;
    bool mm65 = false;
    bool twoPerf = false;
    static GaugeOptions Encoder();
};

// A statement with its bound values.
struct BoundSql {
    QString sql;
    QVariantList params;
};
// The setup's rows of the family's standards; every row of [Head Offsets] for an empty family.
BoundSql FirstSelection(const QString& setup, const QStringList& standards);
// The rows the grid lists: the setup's rows of the standard (of every standard when it is empty)
// without the gauges the table leaves out and without the rate FR24P.
BoundSql FinalSelection(OffsetTable table, const QString& setup, const QString& standard, const GaugeOptions& options);

// What the load knows about the link when it checks whether the window may edit.
struct LinkFacts {
    bool noComm = false;
    bool configPanelRed = false; // the main window's "Config" panel: the unit is not configured
    bool anyStandard = false;
};
// The warning that turns the window read-only, nothing when it may edit.
std::optional<QString> ReadOnlyWarning(OffsetTable table, const LinkFacts& facts);

// Gives the setup the rows it lacks when its first selection is empty: rows without a setup name go,
// then the rows of the list's current setup are added, and the templates when the selection is still
// empty. Rows the setup has keep their offsets.
void CreateSetupRows(const QString& setup, const BoundSql& firstSelection);
bool SelectionEmpty(const BoundSql& selection);

// The offset a calibration window's result text stores in the row, nothing when it stores none:
// KeyKode Learn a number above 0, KeyKode Adjust 0 or more, film time code any number but -255.
enum class CalibrationUse { Learn, Adjust };
std::optional<double> OffsetToStore(OffsetTable table, CalibrationUse use, const QString& result);

// Whether a typed film time-code offset fits the one byte the Encoder takes.
bool FilmTCOffsetFits(const QVariant& value);
// Whether a KeyKode offset is a whole number within the range Learn and Adjust keep to.
bool KeyKodeOffsetFits(const QVariant& value);
// The message that refuses an offset outside the table's range, nothing for one that fits.
std::optional<QString> OffsetRefusal(OffsetTable table, const QVariant& value);

// The message that refuses a film time-code Learn, Adjust or Test while the row's KeyKode offset is 0.
QString KeyKodeFirstMessage(const QString& verb, const QString& gauge, const QString& rate, FilmTCKind kind);

} // namespace strovel::headoffset
