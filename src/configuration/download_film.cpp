// The film data of an Encoder download: gauge, rate, edge-number encoding, the KeyKode reader's
// windows and head offset, the film time-code reader's windows, and the program's own film
// geometry (perforations per frame, foot and key) from the chosen gauge.

#include "configuration/config_download.h"
#include "configuration/download_setup.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "foundation/dblookup.h"
#include "platform/error.h"
#include "platform/vb.h"
#include "shell/config_constants.h"

namespace strovel {

QByteArray HeadOffsetData(const QString& caption) {
    const double offset = vb::RoundHalfEven(vb::Val(caption));
    if (!(offset >= 0 && offset <= 65535)) throw StrovelError(6, "Overflow");
    const int n = int(offset);
    return QByteArray() + char(n % 256) + char(n / 256);
}

namespace {

// The perforation counts of the gauge's row. A gauge the table does not hold keeps the counts in
// force: zero counts would break every later footage, KeyKode and ink computation. A count that
// does not convert keeps its own previous value.
void SetFilmGeometry(const QString& gauge) {
    dao::Recordset row = gdbSystem.OpenRecordset(
        "SELECT [Perf / Frame], [Perf / Foot], [Perf / Key] FROM [Film Gauge] WHERE [Description] = ?",
        dao::dbOpenSnapshot, dao::dbReadOnly, {gauge});
    if (row.Eof()) return;
    SkipOnError([&] { giPerfsPerFrame = vb::CInt(row["Perf / Frame"]); });
    SkipOnError([&] { giPerfsPerFoot = vb::CInt(row["Perf / Foot"]); });
    SkipOnError([&] { giPerfsPerKey = vb::CInt(row["Perf / Key"]); });
}

uint8_t Code(const char* table, const controls::ComboBox& list) {
    return LookupByte(gdbSystem, table, "Description", "Code", list.Text());
}

void SendBox(uint8_t cmd, const QString& name, const controls::TextBox& box) {
    SendBytes(1, 5, cmd, name, QByteArray(1, char(BoxByte(box.Text()))));
}

} // namespace

void FilmDataPhase(DownloadRun& run) {
    frmConfigDetail& f = run.form;
    SkipOnError([&] { SetFilmGeometry(f.cmbFilmGauge.Text()); });
    SkipOnError(
        [&] { SendBytes(1, 5, 0x85, "Select Film Gauge", QByteArray(1, char(Code("Film Gauge", f.cmbFilmGauge)))); });
    SkipOnError(
        [&] { SendBytes(1, 5, 0x86, "Select Film Rate", QByteArray(1, char(Code("Film Rate", f.cmbFilmRate)))); });
    SkipOnError([&] {
        SendBytes(1, 5, 0x87, "Select Edge Encoding Format",
                  QByteArray(1, char(Code("Edge Style", f.cmbEdgeNumEncoding))));
    });
    SkipOnError([&] { SendBox(0x44, "Preset KK Play Window", f.txtPlayWindow); });
    SkipOnError([&] { SendBox(0x4E, "Preset KK Shuttle Window", f.txtShuttleWindow); });
    SkipOnError([&] { SendBox(0x54, "Preset KK Drop Out Delay", f.txtDropoutDelay); });
    // Head offsets are the telecine setup's: none goes out while no setup is chosen.
    if (f.TelecineSetupChosen())
        SkipOnError(
            [&] { SendBytes(1, 5, 0x4B, "Preset KeyKode Head Offset", HeadOffsetData(f.lblHeadOffset.Caption())); });
    SkipOnError([&] { SendBox(0x8C, "Preset TC Play Window", f.txtTCPlayWindow); });
    SkipOnError([&] { SendBox(0x8D, "Preset TC Shuttle Window", f.txtTCShuttleWindow); });
}

} // namespace strovel
