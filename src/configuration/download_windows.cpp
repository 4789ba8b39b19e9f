// The character generator of a download: style and size, the virtual slate, the SDI program output
// and the Glimmercast's downconverter, then every character window of the slot. The windows the grid
// offers are sent with their switches and texts; the other windows are switched off.

#include "configuration/download_windows.h"

#include "configuration/config_download.h"
#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "configuration/window_rules.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/device_models.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "events/frmevents.h"
#include "foundation/dblookup.h"
#include "foundation/footage.h"
#include "foundation/formsopen.h"
#include "foundation/settings.h"
#include "platform/error.h"
#include "platform/vb.h"
#include "production/frmproduction.h"
#include "production/prod_metadata.h"

namespace strovel {

QByteArray SlateDurationData(double frames) {
    const double n = vb::RoundHalfEven(frames);
    if (!(n >= 0 && n <= 65535)) throw StrovelError(6, "Overflow");
    const int value = int(n);
    return QByteArray() + char(value / 256) + char(value % 256);
}

bool TakesSDIProgramOutput(int hardwareId) {
    return (hardwareId & 0xFF00) == 0x2000 || hardwareId == 0x0400 || hardwareId == 0x0500 || hardwareId == 0x4100 ||
           hardwareId == 0x6800 || hardwareId == 0x4500;
}

QString WindowMessage(const QString& text, int length) {
    return vb::Left(text.toUpper(), length);
}

namespace {

uint8_t Code(const QString& table, const controls::ComboBox& list, bool wrap = false) {
    return LookupByte(gdbSystem, table, "Description", "Code", list.Text(), wrap);
}

QString NullAsEmpty(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// The text of the "Miscellaneous Text" window: for the capture unit the comment or the scene
// description of the first open source, else nothing. An unreadable source leaves it empty.
QString MiscellaneousText(int16_t dev, bool fieldOn) {
    if (!IsCaptureDevice(giCurrentDevice)) return QString();
    gaFieldOn[dev] = fieldOn;
    QString text;
    SkipOnError([&] {
        if (gaFormOpen[kFormProdSingle]) {
            text = frmProdSingle().txtField(fieldOn ? 10 : 9).Text();
        } else if (gaFormOpen[kFormProduction]) {
            frmProduction* daily = DailyRollWindow();
            if (daily) text = NullAsEmpty(daily->Daily()[fieldOn ? "Comment" : "Scene Description"]);
        } else if (!fieldOn) {
            dao::Recordset rs = gdbProject.OpenRecordset("Daily", dao::dbOpenSnapshot, dao::dbReadOnly);
            text = NullAsEmpty(rs["Scene Description"]);
            rs.Close();
        }
    });
    return text;
}

// What a window sends before its position, by its name.
void SendWindowRule(frmConfigDetail& f, int16_t dev, const dao::Recordset& row) {
    const QString name = row["name"].toString();
    if (name == QLatin1String("KeyKode")) {
        if (!gbLegacyKeyKode)
            SendBytes(kSetKeyInfoMode,
                      QByteArray(1, char(KeyInfoMode(vb::CBool(row["Symbol On"]), vb::CBool(row["Field On"])))));
        return;
    }
    controls::TextBox* box = name == QLatin1String("Text")    ? &f.txtTextMessage(dev)
                             : name == QLatin1String("Text2") ? &f.txtTextMessage2(dev)
                             : name == QLatin1String("Text3") ? &f.txtTextMessage3(dev)
                                                              : nullptr;
    if (box) {
        QString text = WindowMessage(box->Text(), vb::CInt(row["Length"]));
        SetCharWindowText(vb::CInt(row["Number"]), text, vb::CBool(row["Symbol On"]), false);
    } else if (name == QLatin1String("Miscellaneous Text")) {
        QString text = WindowMessage(MiscellaneousText(dev, vb::CBool(row["Field On"])), vb::CInt(row["Length"]));
        SetCharWindowText(23, text, false, false);
    }
}

// One window of the grid, with its switches.
void PositionGridWindow(const dao::Recordset& row, int16_t scale) {
    using vb::CBool;
    using vb::CInt;
    SetCharWindowPosition(CInt(row["Number"]), CInt(row["Top"]), CInt(row["Left"]), CInt(row["Length"]),
                          CBool(row["On"]), CBool(row["Field On"]), CBool(row["Symbol On"]), CBool(row["Slate On"]),
                          false, CInt(row["Symbol Length"]), CInt(row["Field Length"]), scale,
                          CBool(row["Double Height"]));
}

// A window the grid does not offer: placed, every switch off.
void SwitchWindowOff(const dao::Recordset& row, int16_t scale) {
    using vb::CInt;
    SetCharWindowPosition(CInt(row["Number"]), CInt(row["Top"]), CInt(row["Left"]), CInt(row["Length"]), false, false,
                          false, false, false, 0, 0, scale, false);
}

// Every window of the slot in [Order], matched against the grid's rows (a subset in the same order).
// Returns whether a grid window is on or on with the slate.
bool SendWindows(frmConfigDetail& f, int16_t dev, int16_t scale) {
    controls::Data& grid = f.dbWindows(dev);
    SkipOnError([&] { grid.MoveFirst(); });
    dao::Recordset all;
    SkipOnError([&] {
        const QString ignore = dev == 0 ? "[Ignore]" : "[Ignore1]";
        all = gdbSystem.OpenRecordset("SELECT * FROM [Character Windows Temp] WHERE [Device] = ? AND (" + ignore +
                                          " = 0) ORDER BY [Order]",
                                      dao::dbOpenSnapshot, dao::dbReadOnly, {dev});
    });
    if (!all.IsOpen()) return false;
    bool anyOn = false;
    for (SkipOnError([&] { all.MoveFirst(); }); !all.Eof(); all.MoveNext()) {
        bool shown = false;
        SkipOnError([&] {
            const dao::Recordset& rs = grid.Recordset();
            shown = rs.IsOpen() && !rs.Eof() && !rs.Bof() && rs["name"].toString() == all["name"].toString();
        });
        if (!shown) {
            SkipOnError([&] { SwitchWindowOff(all, scale); });
            continue;
        }
        const dao::Recordset& row = grid.Recordset();
        SkipOnError([&] { f.IncProgress("Sending Window: " + row["name"].toString()); });
        SkipOnError([&] { SendWindowRule(f, dev, row); });
        SkipOnError([&] { anyOn = anyOn || vb::CBool(row["On"]) || vb::CBool(row["Slate On"]); });
        SkipOnError([&] { PositionGridWindow(row, scale); });
        SkipOnError([&] { grid.MoveNext(); });
    }
    all.Close();
    return anyOn;
}

} // namespace

void WindowsPhase(DownloadRun& run) {
    frmConfigDetail& f = run.form;
    const int16_t dev = run.device;
    const int hardwareId = gaHardwareID[dev];
    {
        // Style and size take long on the units that redraw their raster.
        RaisedAckWait wait(giAckTimeout, hardwareId != 4096 ? 20 : 1);
        SkipOnError([&] {
            SendBytes(kSelectCharGenStyle, QByteArray(1, char(Code("Character Styles", f.cmbCharacterStyle(dev)))));
        });
        SkipOnError([&] {
            SendBytes(kSelectCharGenSize, QByteArray(1, char(Code("Character Sizes", f.cmbCharacterSize(dev)))));
        });
    }
    SkipOnError([&] { SendBytes(kPresetSlateDuration, SlateDurationData(vb::Val(f.medSlateLength(dev).Text()))); });
    SkipOnError([&] {
        SendBytes(kSelectSlateMode, QByteArray(1, char(Code("Virtual Slate Modes", f.cmbVirtualSlateMode(dev)))));
    });
    if (TakesSDIProgramOutput(hardwareId))
        SkipOnError([&] {
            SendBytes(kSelectSDIProgOutMode, QByteArray(1, char(Code("SDI PRogram Output", f.cmbSDIProgOut(dev)))));
        });
    if (dev == 1) {
        SkipOnError([&] {
            SendBytes(kPresetDownconverterMode,
                      QByteArray(1, char(Code("Down Converter Modes", f.cmbDownConverterMode))));
        });
        if ((hardwareId & 0xFF00) == 0x2000 || hardwareId == 0x6800)
            SkipOnError([&] {
                SendBytes(kPresetHDZProcessModeAndFilters,
                          QByteArray() + char(Code("Down Converter Process Modes", f.cmbProcessingMode)) +
                              char(Code("Down Converter Filters", f.cmbHorizFilter, true)) +
                              char(Code("Down Converter Filters", f.cmbVertFilter, true)));
            });
    }
    int16_t scale = 1;
    SkipOnError([&] { scale = PositionScale(Code("Character Sizes", f.cmbCharacterSize(dev))); });
    SkipOnError([&] { f.IncProgress(QString()); });

    dao::Bookmark mark = -1;
    SkipOnError([&] { mark = f.tdgWindows(dev).Bookmark(); });
    bool anyOn = false;
    SkipOnError([&] { anyOn = SendWindows(f, dev, scale); });

    // The production fields and the VT roll go to their windows again, now that they are placed.
    SkipOnError([] {
        if (gaFormOpen[kFormProdSingle] && gfnActivateProdSingle) gfnActivateProdSingle();
    });
    SkipOnError([] {
        if (gaFormOpen[kFormEvents] && EventLogWindow()) EventLogWindow()->Form_Activate();
    });
    SkipOnError([&] { f.tdgWindows(dev).Refresh(); });
    SkipOnError([&] { f.tdgWindows(dev).SetBookmark(mark); });
    SkipOnError([&] {
        if (!vb::CBool(ReadIni("General", "SendCharOn", "True", gsIniFile))) return;
        SendBytes(anyOn ? kCharGenWindowsOn : kCharGenWindowsOff, QByteArray(1, anyOn ? '\x01' : '\x00'));
    });
}

} // namespace strovel
