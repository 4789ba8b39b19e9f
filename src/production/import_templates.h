#pragma once

// Import templates: named column mappings kept in the user database's [Daily Roll Import], so that
// the next file of the same layout is mapped in one step.

#include "platform/dao/dao.h"

#include <QString>
#include <QVariant>
#include <array>

namespace strovel {

// The template fields of the mapping lists Combo1(1) to Combo1(12), in list order.
extern const std::array<const char*, 12> kTemplateListFields;

// One template row as stored; a value is Null where the row holds none.
struct ImportTemplate {
    QString name;
    QVariant header;
    std::array<QVariant, 12> lists;
    QVariant join;
    QVariant dateFormat;
};

// The template at the table recordset's current row.
ImportTemplate ReadImportTemplate(const dao::Recordset& rs);

// Whether [Daily Roll Import] holds a row.
bool ImportTemplatesExist();

} // namespace strovel
