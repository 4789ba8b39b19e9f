#pragma once

#include <QtGlobal>
#include <functional>

namespace strovel::remote {

// The id after `last` for a new connection: 1 to 32767, wrapping after 32767 and skipping ids
// still in use. Returns 0 when every id is in use.
inline qint16 NextFreeConnectionId(qint16 last, const std::function<bool(qint16)>& inUse) {
    qint16 id = last;
    for (int tries = 0; tries < 32767; ++tries) {
        id = id >= 32767 || id < 0 ? 1 : static_cast<qint16>(id + 1);
        if (!inUse(id))
            return id;
    }
    return 0;
}

} // namespace strovel::remote
