/*
 * Keeps the registered variables in a list that is searched from the front by id. Add and Item
 * return references into that list, so a caller must finish with one before the next Add or
 * Remove.
 */
#include "remote/variables.h"

namespace strovel::remote {

OlControllerError NotRegisteredError(qint16 id) {
    return OlControllerError(VariableNotFound, QStringLiteral("Variable %1 not registered").arg(id));
}

qsizetype Variables::IndexOf(qint16 id) const {
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].Id == id)
            return i;
    }
    return -1;
}

Variable& Variables::Add(qint16 id) {
    // Checked before the append, so a refused id leaves the registry unchanged.
    if (Exists(id))
        throw OlControllerError(kErrDuplicateKey,
                                QStringLiteral("This key is already associated with an element of this collection"));
    entries_.append(Variable{});
    entries_.last().Id = id;
    return entries_.last();
}

Variable& Variables::Item(qint16 id) {
    const qsizetype i = IndexOf(id);
    if (i < 0)
        throw NotRegisteredError(id);
    return entries_[i];
}

void Variables::Remove(qint16 id) {
    const qsizetype i = IndexOf(id);
    if (i < 0)
        throw NotRegisteredError(id);
    entries_.removeAt(i);
}

} // namespace strovel::remote
