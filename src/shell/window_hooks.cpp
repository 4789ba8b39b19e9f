/*
 * Tests an optional hook before calling it, because calling an empty std::function throws;
 * exceptions from the hook itself reach the caller.
 */
#include "shell/window_hooks.h"

#include "foundation/logging.h"

namespace strovel {

bool RunWindowHook(const WindowHook& hook, const QString& name, const QString& module, const QString& procedure) {
    if (!hook) {
        LogInfo(module, procedure, name + QStringLiteral(" not available yet"));
        return false;
    }
    hook();
    return true;
}

} // namespace strovel
