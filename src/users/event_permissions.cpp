/*
 * Turns the edit-events bit of glPermission into captions and enabled states, pushed through
 * callbacks that open windows have registered.
 */
#include "users/event_permissions.h"

#include "users/users.h"

namespace strovel {

void ApplyEventPermissions() {
    const bool canEdit = HasPermission(glPermission, giPERM_EDIT_EVENTS);
    const QString editCaption = canEdit ? QStringLiteral("Edit") : QStringLiteral("View");

    const auto& events = gEventLogPermissionControls;
    // Each callback is tested by itself, because calling an empty std::function throws; a closed
    // window is skipped this way.
    if (events.setEditCaption) events.setEditCaption(editCaption);
    if (events.setEditingEnabled) events.setEditingEnabled(canEdit);

    const auto& rolls = gVTRollPermissionControls;
    if (rolls.setEditCaption) rolls.setEditCaption(editCaption);
    if (rolls.setDeleteVisible) rolls.setDeleteVisible(canEdit);
    if (rolls.setCaption)
        rolls.setCaption(canEdit ? QStringLiteral("VT Rolls") : QStringLiteral("VT Rolls (Read Only)"));
}

} // namespace strovel
