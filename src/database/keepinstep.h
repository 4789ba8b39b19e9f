#pragma once

// Small pieces shared by the operations that keep stored rows in step with the system database.

#include <QString>
#include <QStringList>
#include <initializer_list>

#include "platform/dao/dao.h"

namespace strovel {

// The module these operations report their errors and log lines under.
inline const QString kConvertModule = QStringLiteral("modConvert");

// Drops the table's index of that name when present and creates it afresh (neither unique nor
// primary) over the fields in order.
void RecreateIndex(dao::Database& db, const QString& table, const QString& index, const QStringList& fields);

// Moves to the first row unless the recordset is empty; False when it is.
bool Rewind(dao::Recordset& recordset);

// Closes the recordsets that are open, in the order given; errors while closing are passed over.
void CloseRecordsets(std::initializer_list<dao::Recordset*> recordsets);

} // namespace strovel
