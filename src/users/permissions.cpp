/*
 * Converts between the user editor's tick boxes and the signed 16-bit permission value, one bit
 * per box. A bit that belongs to no box is lost when a value goes through both functions.
 */
#include "users/users.h"

namespace strovel {

int16_t PermissionValue(const PermissionBoxes& boxes) {
    int32_t value = 0;
    // Summed in 32 bits, where the sign bit counts as -32768. All six boxes give -32768 + 31 =
    // -32737, so the cast cannot overflow.
    if (boxes.administrator) value -= 32768;
    if (boxes.systemConfigs) value += giPERM_SYSTEM_CONFIGS;
    if (boxes.telecineSetups) value += giPERM_TELECINE_SETUPS;
    if (boxes.projectConfigs) value += giPERM_PROJECT_CONFIGS;
    if (boxes.projectOwner) value += giPERM_PROJECT_OWNER;
    if (boxes.editEvents) value += giPERM_EDIT_EVENTS;
    return static_cast<int16_t>(value);
}

PermissionBoxes PermissionBoxesOf(int16_t permission) {
    PermissionBoxes boxes;
    boxes.administrator = HasPermission(permission, giPERM_ADMINISTRATOR);
    boxes.systemConfigs = HasPermission(permission, giPERM_SYSTEM_CONFIGS);
    boxes.telecineSetups = HasPermission(permission, giPERM_TELECINE_SETUPS);
    boxes.projectConfigs = HasPermission(permission, giPERM_PROJECT_CONFIGS);
    boxes.projectOwner = HasPermission(permission, giPERM_PROJECT_OWNER);
    boxes.editEvents = HasPermission(permission, giPERM_EDIT_EVENTS);
    return boxes;
}

} // namespace strovel
