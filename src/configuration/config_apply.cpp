// Apply and OK of the configuration editor: the refusals in their order, the save of both slots
// under the progress display, then per slot with a unit the connection, the slate preview switched
// off and the download.

#include "configuration/config_apply.h"

#include "configuration/config_download.h"
#include "configuration/config_values.h"
#include "configuration/frmconfig.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/device_selection.h"
#include "devicelink/link_init.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "foundation/dblookup.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "platform/vb.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"
#include "users/users.h"

namespace strovel {

using namespace vb;

namespace {

void Focus(controls::Control& c) {
    if (c.CanFocus()) c.SetFocus();
}

// The name rules of a library configuration; false after the message.
bool NameAccepted(frmConfigDetail& f) {
    // A project configuration, or a user without the system configuration permission, passes
    // without a look at the name.
    if (gbProjectConfig || !(glPermission & giPERM_SYSTEM_CONFIGS)) return true;
    // The trimmed copy serves the tests only; the text box keeps what was typed.
    const QString name = Trim(f.txtConfigName.Text());
    QString refusal;
    if (name.isEmpty())
        refusal = "Configuration name cannot be blank.";
    else if (IsSystemDefaultName(name))
        refusal = "Configuration name cannot begin with the words 'System Default'.";
    if (refusal.isEmpty()) return true;
    MsgDialog(refusal, 48, "Data Validation Error");
    Focus(f.txtConfigName);
    return false;
}

// KeyKode jam modes 1 to 4 need the head offset of the film gauge and rate; false after the message.
bool HeadOffsetAccepted(frmConfigDetail& f) {
    if (!SlotHasUnit(0)) return true;
    // A code outside 1 to 4 needs no head offset and passes below.
    const uint8_t code = LookupByte(gdbSystem, "KeyKode Jam Modes", "Description", "Code", f.cmbKeyKode(0).Text());
    if (code < 1 || code > 4) return true;
    // Val reads the leading number of the caption, so a caption without one counts as 0, the same
    // as an offset not yet set.
    if (Val(f.lblHeadOffset.Caption()) != 0) return true;
    MsgDialog("KeyKode head offset for " + f.cmbFilmGauge.Text() + " at " + f.cmbFilmRate.Text() +
                  " has not been set.\r\nConfiguration will not be saved.\r\n\r\nTo learn the head offset, set the "
                  "Configuration Mode Name to 'Bi-phase Accuracy Test' \r\nand send the configuration to the "
                  "hardware.\r\n\r\nYou must then learn the head offset using the Telecine Setup screen.",
              48, "Data Validation Error");
    // The page comes first, since Focus passes over a control that cannot take the focus and the
    // film gauge is on page 2.
    f.SSTab1(0).SetTab(2);
    Focus(f.cmbFilmGauge);
    return false;
}

// Walks the input-pin rows of a class in step with the pin numbers 0..last. `examine` sees each
// row whose parameter is the pin number and returns true to end the walk.
template <class F> void WalkPins(int classNumber, int last, F examine) {
    // The recordset moves on once per pin, matched or not, so the walk relies on rows that begin
    // at parameter 0 and have no gaps.
    dao::Recordset rows =
        gdbUser.OpenRecordset("SELECT * FROM [System Parameters] WHERE [Class] = ? ORDER BY Class, Parameter",
                              dao::dbOpenSnapshot, dao::dbReadOnly, {classNumber});
    for (int pin = 0; pin <= last; ++pin) {
        if (!rows.Eof() && CInt(rows["Parameter"]) == pin) {
            const QVariant value = rows["Value"];
            // A null value is examined as 0, the same as a stored 0.
            if (examine(pin, value.isNull() ? 0 : CLng(value))) return;
        }
        if (!rows.Eof()) rows.MoveNext();
    }
}

bool IsSixHzPin(int32_t value) {
    return value == -13 || value == -14;
}

// A 24 Hz question: Yes opens the unit's parameter window.
void AskToSetPins(const QString& question, int slot) {
    // 52 is a Yes/No box with the warning icon, and 6 is the answer Yes.
    if (MsgDialog(question, 52) == 6) {
        // The current device is set before the window opens, and also when no window hook is
        // installed.
        giCurrentDevice = int16_t(slot);
        if (gfnShowUnitParameters) gfnShowUnitParameters(slot);
    }
}

const QString kNotSaved = QStringLiteral("Configuration will not be saved.");

// The 24 Hz reference against the units' input-pin functions; false after a refusal.
bool PinsAccepted(frmConfigDetail& f) {
    // The encoder is checked first, and a refusal there ends the checks before the Glimmercast is
    // looked at. Units not listed here pass.
    if (SlotHasUnit(0) && f.cmb24HzRef(0).Enabled() && f.cmb24HzRef(0).Text() == QLatin1String("6 Hz Input Pin") &&
        (gaHardwareID[0] == 256 || gaHardwareID[0] == 1280 || gaHardwareID[0] == 0x4100)) {
        bool found = false;
        // The assignment inside the return both records the hit and ends the walk at the first
        // matching pin.
        WalkPins(25, 4, [&](int, int32_t value) { return found = IsSixHzPin(value); });
        if (!found) {
            AskToSetPins("The Encoder 24 Hz Reference is set to '6 Hz Input Pin' and you have not\rconfigured any of "
                         "the Input pins for that function.\r\r" +
                             kNotSaved + "\r\rDo you want to proceed with setting the I/O pin function now?",
                         0);
            return false;
        }
    }
    if (!SlotHasUnit(1) || !f.cmb24HzRef(1).Enabled()) return true;
    const QString ref = f.cmb24HzRef(1).Text();
    const int16_t id = gaHardwareID[1];
    if (ref == QLatin1String("6 Hz Input Pin") &&
        (id == 512 || id == 517 || id == 8192 || id == 8197 || id == 0x6800)) {
        // Two ways out of the walk are kept apart: a pin that serves as 6 Hz input, and the
        // default function on pin 0, which only brings a warning.
        bool found = false, warned = false;
        WalkPins(15, 2, [&](int pin, int32_t value) {
            // Value 0 on pin 0 asks the user to set it explicitly but does not refuse: warned is
            // then true, the test after the walk is passed over and the function returns true. On
            // the 0x6800 unit a 0 is no match and the walk goes on.
            if (pin == 0 && value == 0 && id != 0x6800) {
                AskToSetPins("The Glimmercast 24 Hz Reference is set to '6 Hz Input Pin' and you have \rconfigured "
                             "Input pin 1 to its default function of 'rising edge 6 Hz.'\r\rFor compatibility with "
                             "DERO6250Z Glimmercasts you should explicitly set \rthe Input pin 1 function (Parameter "
                             "Class 15, number 0) to a value of -13.\r\rDo you want to proceed with setting the I/O "
                             "pin function now?",
                             1);
                return warned = true;
            }
            return found = IsSixHzPin(value);
        });
        if (!found && !warned) {
            AskToSetPins("The Glimmercast 24 Hz Reference is set to '6 Hz Input Pin' and you have not\rconfigured any "
                         "of the Input pins for that function.\r\r" +
                             kNotSaved + "\r\rDo you want to proceed with setting the I/O pin function now?",
                         1);
            return false;
        }
    } else if (ref == QLatin1String("6 Hz Input BNC") && id == 0x6800) {
        // The reverse of the test above: with the BNC input as reference, a pin that is also set
        // for 6 Hz is the reason to refuse.
        bool found = false;
        WalkPins(15, 2, [&](int, int32_t value) { return found = IsSixHzPin(value); });
        if (found) {
            AskToSetPins("The Glimmercast 24 Hz Reference is set to '6 Hz Input BNC' and you have\ralso configured "
                         "one of the Input pins as a 6 Hz Input.\r\r" +
                             kNotSaved + "\r\rDo you want to proceed with changing the I/O pin function now?",
                         1);
            return false;
        }
    }
    return true;
}

// Connects to the slot's unit (one retry prompt when the units share a port), switches its slate
// preview off and, when the save succeeded, downloads the configuration.
void ConnectAndSend(frmConfigDetail& f, int slot, bool sharing, bool saved) {
    MainWindowControls& mdi = frmMDI();
    // The button's tag holds the unit's number, the same value SlotHasUnit tests for being other
    // than 0.
    const int32_t id = mdi.btnDevices(slot).Tag().toInt();
    giDeviceID = id;
    bool retried = false;
    for (;;) {
        SkipOnError([] { NewCommState(giCOMM_SELECT); });
        // Closes a port left open by the other slot or an earlier pass, so that InitializeComm
        // starts from a closed one.
        SkipOnError([&mdi] {
            if (mdi.Comm1.portOpen()) mdi.Comm1.setPortOpen(false);
        });
        f.IncProgress(QString("Connecting to ") + SlotUnitName(slot) + " ...");
        SkipOnError([id] { WriteIni("Communications", "Device", QString::number(id), gsIniFile); });
        bool open = false;
        SkipOnError([&] { open = InitializeComm(); });
        // A port that does not open gets no retry; the loop ends and the final message follows.
        if (!open) break;
        f.IncProgress(QString());
        // When the units share a port, silence may only mean that the other one is plugged in, and
        // the prompt below deals with that.
        gbReportNoResponse = !sharing;
        // Starts as false, so an error during the check counts as no answer.
        bool answered = false;
        SkipOnError([&] { answered = CheckCommDevice(); });
        if (answered) {
            f.IncProgress("Connected to device " + Str(slot));
            // The slate preview goes off on any unit that answers, also when the save failed; only
            // the download depends on the save.
            SkipOnError([] { SendBytes(2, 8, 0x25, "Select Slate Mode", QByteArray(1, 0)); });
            SkipOnError([&] { f.chkPreview(slot).SetValue(controls::vbUnchecked); });
            f.IncProgress(QString());
            if (saved && f.Tag() == QLatin1String("1")) {
                SendConfiguration(f, int16_t(slot));
                f.IncProgress("Configuration Sent to Hardware");
            }
            return;
        }
        // One retry at most: the second pass repeats the whole connection, and if it fails too,
        // retried leads to the message below and out of the loop.
        if (sharing && !retried) {
            MsgDialog(QString("Please connect your ") + (slot == 0 ? "ENCODER" : "GLIMMERCAST") +
                      " and then click OK.");
            retried = true;
            continue;
        }
        if (retried) MsgDialog("Expected device not found. Config will not be sent to that device.");
        break;
    }
    MsgDialog(QString("Strovel could not connect to your ") + SlotUnitName(slot) +
                  ". No configuration will be sent to that device.",
              16);
}

} // namespace

bool SlotHasUnit(int slot) {
    try {
        return Val(frmMDI().btnDevices(slot).Tag()) != 0;
    } catch (const std::exception&) {
        // A button or tag that cannot be read counts as a slot without a unit.
        return false;
    }
}

bool CheckVITCLineNum(frmConfigDetail& f, int16_t slot) {
    const QString v1l1 = f.txtVITC1_LineNum1(slot).Text(), v1l2 = f.txtVITC1_LineNum2(slot).Text();
    const QString v2l1 = f.txtVITC2_LineNum1(slot).Text(), v2l2 = f.txtVITC2_LineNum2(slot).Text();
    const bool duplicates = f.chkShow2ndLineNumber(slot).Value() == controls::vbChecked;
    controls::TextBox* fix = nullptr;
    // With option 2 the lines of VITC 1 are compared with those of VITC 2, and second lines count
    // only when shown. For VITC 1 on 14 and 16 and VITC 2 on 16 and 18, the match on 16 marks the
    // second VITC 1 box; with second lines hidden the check passes.
    if (f.optLines(2).Value()) {
        if (v2l1 == v1l1 || (duplicates && v2l2 == v1l1))
            fix = &f.txtVITC1_LineNum1(slot);
        else if (duplicates && (v2l2 == v1l2 || v2l1 == v1l2))
            fix = &f.txtVITC1_LineNum2(slot);
    } else if (f.optLines(3).Value() && duplicates) {
        // With option 3 the two VITC 1 lines must be at least 3 apart: 12 and 14 are refused, 12
        // and 15 pass. A number that cannot be converted leaves the difference at 0 and so refuses
        // as well.
        int difference = 0;
        try {
            difference = CInt(Val(v1l2)) - CInt(Val(v1l1));
        } catch (const std::exception&) {
        }
        if (difference >= -2 && difference <= 2) fix = &f.txtVITC1_LineNum1(slot);
    }
    if (!fix) return true;
    try {
        // The line number page is brought forward first so that the box can take the focus;
        // failing to switch does not stop the message.
        f.SSTab1(slot).SetTab(1);
    } catch (const std::exception&) {
    }
    Focus(*fix);
    MsgDialog("One or more VITC channels have been assigned to the same line of video.\r\nYou may not send this "
              "configuration until this has been resolved.",
              16, "VITC Overlap Error");
    f.chkLIneNumberSync(slot).SetValue(controls::vbUnchecked);
    return false;
}

bool ApplyChecksPass(frmConfigDetail& f) {
    // Starts as true and is changed only by a check that finishes, so a check that ends in an
    // error refuses nothing.
    bool accepted = true;
    SkipOnError([&] { accepted = NameAccepted(f); });
    if (!accepted) return false;
    SkipOnError([&] { accepted = HeadOffsetAccepted(f); });
    // A refusal keeps the editor open with the edits, in both modes.
    if (!accepted) {
        f.mbCloseOnOK = false;
        return false;
    }
    // Slot 1 is looked at only when slot 0 passes, so the user sees one overlap message at a time.
    if (!CheckVITCLineNum(f, 0) || !CheckVITCLineNum(f, 1)) return false;
    // Runs before the save, so that a disabled ink field does not carry an old number into it.
    SkipOnError([&] {
        if (!f.tabDevices.TabEnabled(1)) return;
        if (!f.txtInkDelay(1).Enabled()) f.txtInkDelay(1).SetText("0");
        if (!f.txtInkAdvance(1).Enabled()) f.txtInkAdvance(1).SetText("0");
    });
    SkipOnError([&] { accepted = PinsAccepted(f); });
    if (!accepted) f.mbCloseOnOK = false;
    return accepted;
}

void ApplyConfiguration(frmConfigDetail& f) {
    if (!ApplyChecksPass(f)) return;
    // Asked once for both slots, before the connections below open and close the port.
    const bool sharing = DevicesShareAPort();
    InitProgress(f, 140, 0, "Saving Configuration ...");
    // Stays false when the save fails; the units are then still contacted, but ConnectAndSend
    // downloads nothing.
    bool saved = false;
    SkipOnError([&] { saved = f.SaveBothSlots(); });
    // The next save replaces the records under the name they were saved with.
    if (saved) f.msLoadedConfigName = f.txtConfigName.Text();
    f.IncProgress("Configuration Saved");
    // The slots go in turn, and an error in the first does not keep the second from being served.
    for (int slot = 0; slot < 2; ++slot)
        if (SlotHasUnit(slot)) SkipOnError([&] { ConnectAndSend(f, slot, sharing, saved); });
    StopProgress(f);
    // Puts the editor's recordset on the record written last.
    SkipOnError([&] {
        if (saved && f.mrsConfig.IsOpen()) f.mrsConfig.SetBookmark(f.mrsConfig.LastModified());
    });
    // A stored configuration: the library lists it as its current row, also when the editor is cancelled next.
    if (saved && !gbProjectConfig) SkipOnError([&] { frmConfig::ShowSaved(f.msLoadedConfigName); });
    // Cleared only after a save, so a failed one leaves the editor still adding a configuration.
    if (saved) gbAddConfig = false;
}

} // namespace strovel
