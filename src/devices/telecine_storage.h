#pragma once

// Storage of telecine setups: a setup's row in [Telecine Setups] and the head-offset and telecine
// parameter rows that follow it by name when it is added as a copy, renamed or deleted. Rows move
// between the two database files through the system database's staging tables; every name and
// path reaches SQL as a bound value. Nothing here needs a window.

#include <QString>
#include <QVariant>

namespace strovel {

namespace dao {
class Recordset;
}

// Brings the setup's telecine parameters in line with the type's template in the system database:
// parameters the setup lacks are added, those it has take the template's description and value,
// others are left alone. Reports nothing and raises nothing: a row that cannot be stored is
// skipped, and a template or setup that cannot be read changes nothing.
void CopyTelecineParameters(const QString& telecineType, const QString& setupName);

} // namespace strovel
