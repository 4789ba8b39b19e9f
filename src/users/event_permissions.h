#pragma once

#include <QString>
#include <functional>

namespace strovel {

// The event log window (and the main menu items it governs) as ApplyEventPermissions changes it.
// The event log registers this while it is open and clears it when it unloads.
struct EventLogPermissionControls {
    std::function<void(const QString&)> setEditCaption; // btnEdit: "Edit" or "View"
    std::function<void(bool)> setEditingEnabled;        // btnNumber, "Clean Event List", "Remove Comments"
};

// The VT-roll list as ApplyEventPermissions changes it; registered while the window is open.
struct VTRollPermissionControls {
    std::function<void(const QString&)> setEditCaption; // btnEdit: "Edit" or "View"
    std::function<void(bool)> setDeleteVisible;         // the toolbar's "Delete" button
    std::function<void(const QString&)> setCaption;     // "VT Rolls" or "VT Rolls (Read Only)"
};

// Set by the windows while they are open (their window-open flag); empty otherwise.
inline EventLogPermissionControls gEventLogPermissionControls;
inline VTRollPermissionControls gVTRollPermissionControls;

// Re-applies bit 8 of glPermission to the open event log and VT-roll list: "Edit" and enabled
// editing with the bit, "View" and read-only without it. Called after the logged-in user's own
// record was saved; the other windows take the new bits when they next open.
void ApplyEventPermissions();

} // namespace strovel
