// The system parameters of a download: the user's parameter rows for the unit's family, the
// no-video-in style, the LUT and ANC switches, the references and their offset, the matte and the
// VITC mode. Which of them a unit gets depends on its hardware ID.

#include "configuration/config_download.h"
#include "configuration/download_bytes.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/link_state.h"
#include "foundation/dblookup.h"
#include "livestatus/live_state.h"
#include "platform/vb.h"

#include <initializer_list>

namespace strovel {

namespace {

bool IsOneOf(int value, std::initializer_list<int> set) {
    for (int v : set)
        if (v == value) return true;
    return false;
}

// Decimal and hex IDs are mixed here: 256, 1024 and 1280 are 0x100, 0x400 and 0x500. This family
// decides only which parameter rows are read; the other messages test their own ID lists, so a new
// ID must be added to each list that applies.
bool IsEncoderFamily(int id) {
    return IsOneOf(id, {256, 1024, 1280, 0x4100, 0x4500});
}
bool IsGlimmercastFamily(int id) {
    return IsOneOf(id, {512, 517, 2048, 2560, 8192, 8197, 0x6800});
}

bool Ticked(const controls::CheckBox& box) {
    return box.Value() == controls::vbChecked;
}

// "Preset System Parameter": parameter, class, then the value low byte first; the rows go under
// their Str-built names, the editor's own parameters under fixed names.
void SendParameter(int classNumber, int parameter, int32_t value, const QString& name = QString()) {
    // Parameter comes before class, the reverse of the message name: class 1, parameter 32 starts
    // with the bytes 20 01 in hex.
    QByteArray data;
    data += static_cast<char>(DataByte(parameter));
    data += static_cast<char>(DataByte(classNumber));
    data += ParameterValueBytes(value);
    SendBytes(15, 0, 0xC0, name.isEmpty() ? ParameterMessageName(classNumber, parameter) : name, data);
}

// The user's [System Parameters] rows for the unit's family, one message each.
void SendParameterRows(int16_t hardwareId, int16_t saved) {
    // The family decides which classes are left out: 15 and 28 for an Encoder, 1, 5, 25 and 29 for
    // a Glimmercast. An ID in neither family loses only class 25.
    QString sql;
    if (IsEncoderFamily(hardwareId))
        sql = "SELECT * FROM [System Parameters] WHERE [Class] <> 15 and [Class] <> 28 ORDER BY Class, Parameter";
    else if (IsGlimmercastFamily(hardwareId))
        sql = "SELECT * FROM [System Parameters] WHERE [Class] <> 1 and [Class] <> 5 and [Class] <> 25 and [Class] "
              "<> 29 ORDER BY Class, Parameter";
    else
        sql = "SELECT * FROM [System Parameters] WHERE [Class] <> 25 ORDER BY Class, Parameter";
    dao::Recordset rows = gdbUser.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly);
    for (; !rows.Eof(); rows.MoveNext()) {
        // The guard sits inside the loop, so a row that fails is passed over and MoveNext still
        // runs.
        SkipOnError([&] {
            const ParameterRow row = ReadParameterRow(rows);
            // This return leaves only the lambda, so the loop goes on with the next row. IDs
            // 0x4100 and 0x4500 are not listed and still get parameter 25-32.
            if (IsOneOf(hardwareId, {1024, 256, 1280}) && row.classNumber == 25 && row.parameter == 32) return;
            SendParameterRow(row, saved, hardwareId,
                             [&row] { SendParameter(row.classNumber, row.parameter, row.value); });
        });
    }
}

void SendReferences(frmConfigDetail& f, int16_t dev, int16_t hardwareId) {
    const QString ref24 = f.cmb24HzRef(dev).Text();
    // The lookup runs only when called, inside each message's SkipOnError, so a failed field costs
    // just that message.
    auto refLong = [&](const char* field) {
        return LookupLong(gdbSystem, "Reference Sources", "Description", field, ref24);
    };
    if (IsOneOf(hardwareId, {0x4500, 0x6800}))
        SkipOnError([&] {
            // Command 0xAF serves two references, told apart by the first byte: 1 for 720p here, 0
            // for 24 Hz below.
            SendBytes(1, 5, 0xAF, "720p Reference Source",
                      QByteArray(1, 1) + char(LookupByte(gdbSystem, "Reference Sources", "Description", "Code",
                                                         f.cmb720pRef(dev).Text())));
        });
    if (IsOneOf(hardwareId, {256, 1280, 0x4100}))
        SkipOnError([&] { SendParameter(1, 32, refLong("Encoder 24Hz Ref"), "Preset System Parameter 1-32"); });
    if (IsOneOf(hardwareId, {512, 517, 8192, 8197})) {
        SkipOnError([&] { SendParameter(15, 12, refLong("GC 6 Hz Priority"), "Preset System Parameter 15- 12"); });
        SkipOnError([&] { SendParameter(15, 13, refLong("GC LTC Priority"), "Preset System Parameter 15- 13"); });
        SkipOnError([&] { SendParameter(15, 14, refLong("GC ANC Priority"), "Preset System Parameter 15- 14"); });
    }
    if (IsOneOf(hardwareId, {0x4500, 0x6800}))
        SkipOnError([&] {
            SendBytes(1, 5, 0xAF, "24Hz Reference Source",
                      QByteArray(1, 0) +
                          char(LookupByte(gdbSystem, "Reference Sources", "Description", "Code", ref24)));
        });
    // Read at each use, within the guard of the message that needs it. The number comes from the
    // selected entry's ItemData, not from its text.
    auto offset = [&] {
        const controls::ComboBox& list = f.cmbRefOffset(dev);
        return double(list.ItemData(list.ListIndex()));
    };
    // The same offset goes out as parameter 1-18 or 15-10, depending on the ID. The two lists do
    // not overlap, and 1024, 2048 and 2560 are in neither, so they get no offset.
    if (IsOneOf(hardwareId, {256, 1280, 0x4100, 0x4500}))
        SkipOnError([&] {
            SendBytes(15, 0, 0xC0, "Preset System Parameter 1- 18", ByteRow({18, 1, offset(), 0, 0, 0}));
        });
    if (IsOneOf(hardwareId, {512, 517, 8192, 8197, 0x6800}))
        SkipOnError([&] {
            SendBytes(15, 0, 0xC0, "Preset System Parameter 15- 10", ByteRow({10, 15, offset(), 0, 0, 0}));
        });
}

} // namespace

// Callers cast their int variables to double because a braced list does not allow that narrowing
// implicitly. Each value becomes one byte through DataByte.
QByteArray ByteRow(std::initializer_list<double> values) {
    QByteArray bytes;
    for (double v : values)
        bytes += static_cast<char>(DataByte(v));
    return bytes;
}

// Style 3 gives 12, 0, 3, 0, 0, 0. A negative code is sent as the full value -1 rather than as a
// single byte, so its sign reaches the upper bytes too.
QByteArray NoVideoInData(int16_t styleCode) {
    return ByteRow({12, 0}) + (styleCode < 0 ? ParameterValueBytes(-1) : ByteRow({double(styleCode), 0, 0, 0}));
}

// Each switch has its own bit, so program LUT with program ANC gives 0x01 | 0x08 = 9 and the row
// 33, 1, 9, 0, range, 0.
QByteArray LutSwitchData(const LutSwitches& s, int hardwareId, const QString& inputVideoType) {
    const int switches = (s.pgmLut ? 0x01 : 0) | (s.monLut ? 0x02 : 0) | (s.pgmAncDel ? 0x04 : 0) |
                         (s.pgmAnc ? 0x08 : 0) | (s.monAncDel ? 0x10 : 0) | (s.monAnc ? 0x20 : 0);
    // The range byte is 1 only when the ID has bit 0x4000, as 0x4100, 0x4500 and 0x6800 do, and
    // the input type matches this text exactly.
    const int range = (hardwareId & 0x4000) && inputVideoType == QLatin1String("HDSDI 4:4:4 RGB FULL") ? 1 : 0;
    return ByteRow({33, 1, double(switches), 0, double(range), 0});
}

// A list with nothing selected has index -1 and so adds 0. Aspect code 16 with program index 0 and
// monitor index 1 gives 16 + 4 + 2 = 22. Lines go high byte first, unlike parameter values: 300
// becomes 1, 44. A line beyond the 16-bit range raises an error in CInt, and the caller then sends
// no matte.
QByteArray MatteData(int aspect, int pgmIndex, int monIndex, const QString& top, const QString& bottom) {
    const int16_t topLine = vb::CInt(vb::Val(top));
    const int16_t bottomLine = vb::CInt(vb::Val(bottom));
    return ByteRow({double(aspect + 4 * (pgmIndex + 1) + (monIndex + 1)), double(topLine / 256), double(topLine % 256),
                    double(bottomLine / 256), double(bottomLine % 256)});
}

// ID 4096 gets only the VITC mode from this phase; each of the other messages is withheld from it
// by an ID test.
void SystemParametersPhase(DownloadRun& run) {
    frmConfigDetail& f = run.form;
    const int16_t dev = run.device;
    const int16_t hardwareId = gaHardwareID[dev];
    if (hardwareId != 4096) SkipOnError([&] { SendParameterRows(hardwareId, run.savedAck); });
    // The row sender is handed the saved wait and may work with another, so the saved one is put
    // back here even when the rows ended in an error.
    giAckTimeout = run.savedAck;
    SkipOnError([&] { f.IncProgress(QString()); });
    if (IsOneOf(hardwareId, {512, 517, 2048, 8192, 8197, 0x4500, 0x6800}))
        SkipOnError([&] {
            SendBytes(15, 0, 0xC0, "Preset System Parameter 0- 12",
                      NoVideoInData(LookupInteger(gdbSystem, "No Video In Styles", "Description", "Code",
                                                  f.cmbNoVideoIn(dev).Text())));
        });
    if (hardwareId != 4096) {
        SkipOnError([&] {
            SendBytes(15, 0, 0xC0, "Preset System Parameter 1- 29",
                      ByteRow({29, 1, vb::Val(f.cmbActiveLUT(dev).Text()), 0, 0, 0}));
        });
        SkipOnError([&] {
            // The fields are filled by position, so this order must follow the struct's
            // declaration. Hidden boxes count here by their tick, unlike in the ANC controls
            // message.
            const LutSwitches s{Ticked(f.chkPgmOutLUT(dev)), Ticked(f.chkMonOutLUT(dev)), Ticked(f.chkPgmAncDel(dev)),
                                Ticked(f.chkAnc(dev)),       Ticked(f.chkMonAncDel(dev)), Ticked(f.chkMonAncEnc(dev))};
            SendBytes(15, 0, 0xC0, "Preset System Parameter 1-33",
                      LutSwitchData(s, hardwareId, f.cmbInputVideoType(dev).Text()));
        });
        SendReferences(f, dev, hardwareId);
        SkipOnError([&] {
            // With the matte frame hidden nothing is sent, so the unit is not told to turn a matte
            // off.
            if (!f.fraMatte(dev).Visible()) return;
            const int aspect =
                LookupByte(gdbSystem, "Matte Aspect Ratios", "Description", "Code", f.cmbMatteAspect(dev).Text());
            SendBytes(2, 8, 0x2F, "Preset Matte Control",
                      MatteData(aspect, f.cmbPGMMatte(dev).ListIndex(), f.cmbMONMatte(dev).ListIndex(),
                                f.txtMatteTop(dev).Text(), f.txtMatteBot(dev).Text()));
        });
    }
    SkipOnError([&] {
        // The first option set wins, and none set gives mode 0. The buttons are not indexed by
        // unit, so both units read the same choice.
        const int mode = f.optLines(1).Value() ? 1 : f.optLines(2).Value() ? 2 : f.optLines(3).Value() ? 3 : 0;
        SendBytes(1, 5, 0x8A, "Select VITC Mode", ByteRow({double(mode)}));
    });
}

} // namespace strovel
