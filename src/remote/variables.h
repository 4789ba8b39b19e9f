#pragma once

#include "remote/remote_types.h"

#include <QList>
#include <QVariant>

namespace strovel::remote {

// One variable the host has registered.
struct Variable {
    qint16 Id = 0;
    qint16 DataType = 0;
    bool ReadOnly = false;
    bool Buffered = false;
    QVariant Value; // the last value stored by Update; nothing sends it
};

// The registry of variables, in registration order, unique by id.
class Variables {
public:
    // Appends an entry; an id already present fails with the duplicate-key error.
    Variable& Add(qint16 id);
    bool Exists(qint16 id) const { return IndexOf(id) >= 0; }
    // The entry of the id; throws VariableNotFound when there is none.
    Variable& Item(qint16 id);
    int Count() const { return static_cast<int>(entries_.size()); }
    // Removes the entry of the id; throws VariableNotFound when there is none.
    void Remove(qint16 id);
    const QList<Variable>& Entries() const { return entries_; }

private:
    qsizetype IndexOf(qint16 id) const;
    QList<Variable> entries_;
};

// The error of an id that is not registered.
OlControllerError NotRegisteredError(qint16 id);

} // namespace strovel::remote
