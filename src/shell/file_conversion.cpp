/*
 * Passes the path to the installed conversion and returns its verdict, or true without one.
 */
#include "shell/file_conversion.h"

#include "shell/window_hooks.h"

namespace strovel {

bool ConvertProjectFile(const QString& path) {
    return gUpdateProject ? gUpdateProject(path) : true;
}

bool ConvertDailyFile(const QString& path) {
    return gUpdateDaily ? gUpdateDaily(path) : true;
}

} // namespace strovel
