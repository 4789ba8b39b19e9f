/*
 * Turns the chosen mode name or VITC mode into the combo contents and enabled controls of both
 * slots, read from database tables. Choosing a mode name enables the VITC mode buttons found in
 * the assignments and picks the highest, and the rebuild then comes from a direct ChangeLines call
 * or from that button's Click handler. ChangeLines switches the VITC rows, sets the line defaults,
 * remembers the combo texts, clears the combos, refills them and selects the remembered texts
 * again, in that order. A failing step is reported and the next still runs.
 */
#include "configuration/operating_mode.h"

#include "configuration/frmconfigdetail.h"
#include "configuration/vitc_lines.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "platform/error.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"

#include <vector>

namespace strovel {

namespace {

// The field tokens of [Time Code Assignments] and the combo each fills: 1 the Encoder, 2 the
// Glimmercast, 3 both.
struct TokenCombo {
    const char* token;
    const char* combo;
    // Tested with 1 << slot: LOGINK has mask 1, so slot 0 matches (1 & 1) and slot 1 does not (1 &
    // 2 is 0).
    int slotMask;
};
constexpr TokenCombo kTokenCombos[] = {
    {"VTRT", "cmbVideoTime", 3},
    {"VTRU", "cmbVideoUB", 3},
    {"ATRT", "cmbAudioTime", 3},
    {"ATRU", "cmbAudioUB", 3},
    {"LOGKK", "cmbKeyKode", 3},
    {"LOGINK", "cmbInk", 1},
    {"LOGTAG", "cmbTagSource", 2},
    {"LTCT", "cmbLTCTime", 3},
    {"LTC1GT", "cmbLTCTime", 3},
    {"LTCU", "cmbLTCUserBits", 3},
    {"LTC1GU", "cmbLTCUserBits", 3},
    {"LTC2GT", "cmbLTC2Time", 1},
    {"LTC2GU", "cmbLTC2UserBits", 1},
    {"VITC1T", "cmbVITC1Time", 3},
    {"VITC1U", "cmbVITC1UserBits", 3},
    {"VITC2", "cmbVITC2Time", 3},
    {"VITC3T", "cmbVITC3Time", 3},
    {"VITC3U", "cmbVITC3UserBits", 3},
    {"Edge Style", "cmbEdgeNumEncoding", 3},
    {"Film TC", "cmbFilmTC", 3},
};

const QString kModule = QStringLiteral("frmConfigDetail");

// A failed step of a rebuild costs one report and goes on.
template <class F> void Rebuild(F&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        ReportError("Error loading Combo Boxes.", QString(), kModule, "ChangeLines", e);
    }
}

// A lookup row's description when the row exists and is offered on the slot (a Null flag counts
// as set); false otherwise.
bool OfferedDescription(const QString& table, const QString& keyColumn, const QString& key, int slot,
                        QString& description) {
    auto rs = gdbSystem.OpenRecordset("SELECT * FROM [" + table + "] WHERE [" + keyColumn + "] = ?",
                                      dao::dbOpenSnapshot, dao::dbReadOnly, {key});
    if (rs.Eof()) return false;
    const QVariant flag = rs[slot == 0 ? "Ignore" : "Ignore1"];
    if (flag.isNull() || flag.toBool()) return false;
    description = NzString(rs["Description"]);
    return true;
}

// The key column that the assignments' [Field Value] is sought in, per lookup table.
const QString kCodeSources = QStringLiteral("Code Sources");
const QString kJamModes = QStringLiteral("KeyKode Jam Modes");
const QString kEdgeStyle = QStringLiteral("Edge Style");
QString KeyColumnOf(const QString& table) {
    return table == kEdgeStyle ? QStringLiteral("Edge Style ID") : QStringLiteral("Field Value");
}
bool Offered(const QString& table, const QString& key, int slot, QString& description) {
    return OfferedDescription(table, KeyColumnOf(table), key, slot, description);
}

// The combos one rebuild of a slot empties and refills, in the order they get their selection
// back (their Click rules run in that order).
std::vector<controls::ComboBox*> RebuiltCombos(frmConfigDetail& f, int slot) {
    std::vector<controls::ComboBox*> out{&f.cmbVideoTime(slot), &f.cmbVideoUB(slot), &f.cmbAudioTime(slot),
                                         &f.cmbAudioUB(slot), &f.cmbKeyKode(slot)};
    // These combos belong to slot 0 alone, so a rebuild of slot 1 neither clears nor reselects
    // them.
    if (slot == 0)
        out.insert(out.end(),
                   {&f.cmbInk(0), &f.cmbEdgeNumEncoding, &f.cmbFilmTC, &f.cmbLTC2Time(0), &f.cmbLTC2UserBits(0)});
    else
        out.push_back(&f.cmbTagSource(1));
    out.insert(out.end(),
               {&f.cmbLTCTime(slot), &f.cmbLTCUserBits(slot), &f.cmbVITC1Time(slot), &f.cmbVITC1UserBits(slot),
                &f.cmbVITC2Time(slot), &f.cmbVITC3Time(slot), &f.cmbVITC3UserBits(slot)});
    return out;
}

// The Encoder's VITC controls go on units without a VITC generator; the KeyKode reader (bit
// 0x1000) has no second LTC output.
void VitcOfUnit(frmConfigDetail& f, int vitcMode, int slot) {
    const int id = gaHardwareID[size_t(slot)];
    // 256 is 0x100 and 1280 is 0x500, so each pair differs only in bit 0x4000; the second pair
    // counts only in HD resolution. The early return leaves the rows' controls as they are.
    if (id == 256 || id == 0x4100 || ((id == 1280 || id == 0x4500) && gbHDResolution)) {
        f.fraVITC(0).SetVisible(false);
        for (controls::CheckBox* box : {&f.chkEnableVITC(0), &f.chkShow2ndLineNumber(0), &f.chkLIneNumberSync(0)})
            box->SetEnabled(false);
        return;
    }
    if (gaHardwareID[0] & 0x1000) {
        for (controls::ComboBox* list : {&f.cmbLTC2Time(0), &f.cmbLTC2UserBits(0)}) {
            list->SetEnabled(false);
            list->SetBackColor(controls::vb3DLight);
        }
        f.lblAudioLTC(0).SetEnabled(false);
    }
    for (int row = 1; row <= 3; ++row) {
        // Mode 1 uses row 1, mode 2 rows 1 and 2, other modes all three. The flag needs a variable
        // of its own because EnableVitcLineControls takes it by reference and may clear it.
        bool on = vitcMode == 1 ? row == 1 : vitcMode == 2 ? row <= 2 : true;
        EnableVitcLineControls(f, row, slot, on);
    }
}

} // namespace

QString ComboOfFieldToken(const QString& token, int slot) {
    for (const TokenCombo& t : kTokenCombos)
        if (token == QLatin1String(t.token))
            return (t.slotMask & (1 << slot)) ? QString::fromLatin1(t.combo) : QString();
    return QString();
}

bool OffersLowVitcModes(const QString& modeName, int encoderHardwareId) {
    return modeName == QLatin1String("HD Video Downconvert") || encoderHardwareId == 4096;
}

void SelectOperatingMode(frmConfigDetail& f) {
    try {
        const QString mode = f.cmbModeName.Text();
        auto row = gdbSystem.OpenRecordset("SELECT [Description] FROM [Operating Mode] WHERE [Name] = ?",
                                           dao::dbOpenSnapshot, dao::dbReadOnly, {mode});
        // An unknown mode ends here, before any control has changed.
        if (row.Eof()) {
            MsgDialog("Mode not found.  Configuration error.", 16);
            return;
        }
        const QVariant description = row["Description"];
        if (description.isNull()) throw StrovelError(94, "Invalid use of Null");
        f.lblModeDesc.SetCaption(description.toString());
        f.fraVITCMode.SetEnabled(true);
        // All buttons go off first, so that one enabled by the previous mode does not stay
        // available.
        for (int n = 1; n <= 3; ++n)
            f.optLines(n).SetEnabled(false);

        // Only a Glimmercast configured: its flag decides which rows count.
        auto deviceId = [](int slot) {
            // An empty or non-numeric Tag raises an error, which ends the selection with the three
            // buttons still disabled.
            bool number = false;
            const double id = frmMDI().btnDevices(slot).Tag().trimmed().toDouble(&number);
            if (!number) throw StrovelError(13, "Type mismatch");
            return id;
        };
        // The second Tag is read only when the first is 0, so with an Encoder configured a bad
        // second Tag does no harm.
        const bool glimmercastOnly = deviceId(0) == 0 && deviceId(1) != 0;
        auto modes =
            gdbSystem.OpenRecordset(QString("SELECT [VITC Mode] FROM [Time Code Assignments] WHERE [Name] = ? AND ") +
                                        (glimmercastOnly ? "[Ignore1]" : "[Ignore]") + " = FALSE",
                                    dao::dbOpenSnapshot, dao::dbReadOnly | dao::dbForwardOnly, {mode});
        for (; !modes.Eof(); modes.MoveNext()) {
            // A Null VITC Mode converts to 0 and is dropped by the range test; repeated modes just
            // enable the same button again.
            const int n = modes["VITC Mode"].toInt();
            if (n >= 1 && n <= 3) f.optLines(n).SetEnabled(true);
        }
        // Runs after the rows are read, because it takes back modes 1 and 2 even when the
        // assignments list them.
        if (!OffersLowVitcModes(mode, gaHardwareID[0])) {
            f.optLines(1).SetEnabled(false);
            f.optLines(2).SetEnabled(false);
        }
        // Searches from the top: with 1 and 3 enabled, 3 is taken and the loop ends. With none
        // enabled, the lists stay as they were.
        for (int n = 3; n >= 1; --n) {
            if (!f.optLines(n).Enabled()) continue;
            // A button already checked gets no new Click, so both slots are rebuilt directly;
            // otherwise checking it leaves the rebuild to the Click handler. Slot 0 goes first
            // because its rebuild alone clears cmbEdgeNumEncoding and cmbFilmTC, to which rows of
            // slot 1 can also add.
            if (f.optLines(n).Value()) {
                ChangeLines(f, n, 0);
                ChangeLines(f, n, 1);
            } else {
                f.optLines(n).SetValue(true);
            }
            return;
        }
    } catch (const std::exception& e) {
        ReportError("Unexpected error at ErrCMNC.", QString(), QString(), QString(), e);
    }
}

void ChangeLines(frmConfigDetail& f, int vitcMode, int slot) {
    Rebuild([&] { VitcOfUnit(f, vitcMode, slot); });
    // SetVitcLineDefaults takes its mode from the checked button and not from vitcMode, so the
    // button has to be checked before this runs.
    Rebuild([&] { SetVitcLineDefaults(f, slot); });
    const std::vector<controls::ComboBox*> combos = RebuiltCombos(f, slot);
    std::vector<QString> remembered(combos.size());
    // Clearing loses the selection, so the texts are read first; a failed read leaves an empty
    // entry at the same index.
    for (size_t i = 0; i < combos.size(); ++i)
        Rebuild([&] { remembered[i] = combos[i]->Text(); });
    for (controls::ComboBox* combo : combos)
        Rebuild([&] { combo->Clear(); });

    Rebuild([&] {
        auto rows = gdbSystem.OpenRecordset(
            QString("SELECT [Field Name], [Field Value] FROM [Time Code Assignments] WHERE [Name] = ? AND "
                    "[VITC Mode] = ? AND [Device] = ? AND ") +
                (slot == 0 ? "[Ignore]" : "[IGNORE1]") + " = FALSE ORDER BY [Field Name], [Order], [Field Value]",
            dao::dbOpenSnapshot, dao::dbReadOnly | dao::dbForwardOnly, {f.cmbModeName.Text(), vitcMode, slot});
        for (; !rows.Eof(); rows.MoveNext()) {
            // A guard per row lets one bad row be reported without losing the rest.
            Rebuild([&] {
                const QString token = NzString(rows["Field Name"]);
                const QString value = NzString(rows["Field Value"]);
                QString text, ignored;
                // LOGKK takes its text from the jam modes on slot 0 only; on slot 1 it falls
                // through to the code sources, where both token and value must be offered.
                if (token == QLatin1String("LOGKK") && slot == 0) {
                    if (!Offered(kJamModes, value, 0, text)) return;
                } else if (token == QLatin1String("Edge Style")) {
                    if (!Offered(kEdgeStyle, value, slot, text)) return;
                } else if (token == QLatin1String("Film TC")) {
                    if (!Offered(kJamModes, value, slot, text)) return;
                } else if (!Offered(kCodeSources, token, slot, ignored) || !Offered(kCodeSources, value, slot, text)) {
                    return;
                }
                const QString combo = ComboOfFieldToken(token, slot);
                if (combo.isEmpty()) return;
                const bool single = token == QLatin1String("Edge Style") || token == QLatin1String("Film TC");
                // The cast is unchecked, so the names in kTokenCombos must belong to combo boxes;
                // a name not found is skipped.
                if (auto* list = static_cast<controls::ComboBox*>(f.Find(combo, single ? -1 : slot)))
                    list->AddItem(text);
            });
        }
    });

    for (size_t i = 0; i < combos.size(); ++i)
        Rebuild([&] {
            const int index = FindListIndex(*combos[i], remembered[i], 0);
            // A negative index leaves the combo without a new selection.
            if (index >= 0) combos[i]->SetListIndex(index);
        });
}

void InstallOperatingModeRules(frmConfigDetail& f) {
    f.fraVITCMode.SetCaption(QStringLiteral("VITC Mode (Lines):"));
    f.lblAudioLTC(0).SetCaption(QStringLiteral("Audio"));
    f.fraVITCMode.SetEnabled(false);
    f.lblModeDesc.SetCaption(QStringLiteral("Select a Mode Name (above)."));
    f.cmbModeName.Click = [&f] { SelectOperatingMode(f); };
    // RebuiltCombos runs outside the guards of ChangeLines, so this catch keeps a failure on slot
    // 0 from stopping slot 1.
    f.optLines.On(&controls::OptionButton::Click, [&f](int mode) {
        for (int slot = 0; slot < 2; ++slot) {
            try {
                ChangeLines(f, mode, slot);
            } catch (const std::exception&) {
            }
        }
    });
    f.rules.SelectOperatingMode = [&f] { SelectOperatingMode(f); };
    f.rules.ChangeLines = [&f](int mode, int slot) { ChangeLines(f, mode, slot); };
}

} // namespace strovel
