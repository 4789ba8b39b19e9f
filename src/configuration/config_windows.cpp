// The editor's Windows page: staging a stored configuration's windows, the window list, the
// raster limits and the Edit button.

#include "configuration/config_values.h"
#include "configuration/config_windows_sql.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/command_catalogue.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
#include "devicelink/raster_limits.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/logging.h"
#include "foundation/msgdialog.h"
#include "platform/pump.h"
#include "users/list_grid.h"

#include <algorithm>

namespace strovel {

void frmConfigDetail::LoadWindows(int16_t device) {
    try {
        // Raised before the staging rows are touched and lowered only once the new ones are
        // committed. If the restaging fails, the flag stays set and marks the slot's staged rows
        // as not those of this configuration.
        mbUnstaged[device] = true;
        RestageSlot(gwsMain, gdbSystem, device, gsUserDBPath, "[Config Name] = ? AND [Device] = ?",
                    {txtConfigName.Text(), device});
        mbUnstaged[device] = false;
        dbWindows(device).Refresh();
    } catch (const std::exception& e) {
        ReportError("Error loading configuration windows.", QString(), kName, "LoadWindows", e);
    }
}

void frmConfigDetail::RefreshWindowList(int16_t device) {
    LogAll(kName, "RefreshWindowList", QString("Refreshing ") + SlotUnitName(device) + " window List");
    controls::Data& data = dbWindows(device);
    QVariant selected;
    try {
        auto& rs = data.Recordset();
        // The row is remembered by name because the new recordset has a position of its own. With
        // no current row the value stays null and the search at the end is skipped.
        if (rs.IsOpen() && !rs.Eof() && !rs.Bof()) selected = rs["Name"];
    } catch (const std::exception&) {
    }
    auto ticked = [](controls::CheckBox& box) { return box.Value() == controls::vbChecked; };
    try {
        const QString query =
            WindowListQuery(device, gaHardwareID[device], ticked(chkFilm(device)), ticked(chkProduction(device)),
                            ticked(chkFieldProd(device)), ticked(chkCDL(device)));
        data.SetRecordset(gdbSystem.OpenRecordset(query, dao::dbOpenDynaset, 0, {device}));
        // The window names show whole.
        FitColumnToText(tdgWindows(device), 0, 1440);
    } catch (const std::exception&) {
    }
    auto listed = [&data](const QString& name) {
        try {
            auto clone = data.Recordset().Clone();
            clone.FindFirst("[Name] = ?", {name});
            return !clone.NoMatch();
        } catch (const std::exception&) {
            // A search that fails counts as not listed, so the message box is hidden rather than
            // offered for a window that may not exist.
            return false;
        }
    };
    const bool text2 = listed("Text2"), text3 = listed("Text3");
    txtTextMessage2(device).SetVisible(text2);
    lblTextMsg2(device).SetVisible(text2);
    txtTextMessage3(device).SetVisible(text3);
    lblTextMsg3(device).SetVisible(text3);
    try {
        // Runs after the new recordset is in place; Sync then brings the data control to the row
        // found.
        if (!selected.isNull()) {
            data.Recordset().FindFirst("[Name] = ?", {selected});
            data.Sync();
        }
    } catch (const std::exception&) {
    }
}

void frmConfigDetail::RefreshRasterLimits(int16_t device) {
    try {
        const QString standard = LookupString(gdbSystem, "Video Standards", "Description", "Internal Name",
                                              cmbOutputVideoStd(device).Text());
        // When the size and standard have no entry, the slot keeps its earlier limits, and the
        // boxes below are set from those.
        if (const std::optional<RasterLimits> limits = LookupRasterLimits(cmbCharacterSize(device).Text(), standard))
            gaRasterLimits[device] = *limits;
    } catch (const std::exception&) {
    }
    // A message may be as long as the raster is wide; a negative limit is raised to 0.
    for (auto* box : {&txtTextMessage(device), &txtTextMessage2(device), &txtTextMessage3(device)})
        box->SetMaxLength(std::max<int>(0, gaRasterLimits[device].maxHorizontal));
}

// Sends the character size to the unit if it is connected, then opens the window editor in either
// case: the offline message informs the user but does not stop the editing.
void frmConfigDetail::EditWindow(int slot, const QString& offlineMessage) {
    bool connected = false;
    try {
        connected = ConnectDevice(slot);
    } catch (const std::exception&) {
    }
    if (!connected) {
        MsgDialog(offlineMessage);
    } else {
        const int16_t savedWait = giAckTimeout;
        const bool longWait = gaHardwareID[slot] != 4096;
        // The wait is a global that other sends use too, so it is changed only around this one
        // command. The product is formed as int and capped to fit 16 bits: 500 becomes 5000, while
        // 4000 would give 40000 and becomes 32767.
        if (longWait) giAckTimeout = int16_t(std::min(32767, savedWait * 10));
        try {
            const uint8_t code =
                LookupByte(gdbSystem, "Character Sizes", "Description", "Code", cmbCharacterSize(slot).Text());
            SendMessageBytes(2, 8, 0x20, "Select Char Gen Size", 1, code, 0, 0, 0, 0, 0, 0, 0);
        } catch (const std::exception&) {
        }
        // Reached after a failed lookup or send as well, because the catch above swallows the
        // error. Without this line the long wait would stay for later commands, and the next edit
        // would multiply it again.
        if (longWait) giAckTimeout = savedWait;
    }
    try {
        if (ShowWindowDetail) ShowWindowDetail(*this, slot);
        // Lets pending events run before the tab and focus are set, so that they do not take the
        // focus away afterwards. The tab comes first because the grid can take the focus only
        // while it is showing.
        PumpEvents();
        tabDevices.SetTab(slot);
        if (tdgWindows(slot).CanFocus()) tdgWindows(slot).SetFocus();
    } catch (const std::exception&) {
    }
}

} // namespace strovel
