#pragma once

// The version steps of the project-file conversion, one function each, run by the ladder in update_project.cpp.
// Each works on the open project file inside the conversion's transaction and raises on a failure.

#include <QString>
#include <QVariant>
#include <map>

#include "platform/dao/dao.h"

namespace strovel {

// Film rates stored as numbers ("24", " 30 ") become the system database's descriptions; each description is
// looked up once per conversion.
class FilmRateDescriptions {
public:
    // The description for a rate whose whole trimmed text is 24, 25 or 30 ("" when the system has none); any
    // other value, Null included, comes back as it is.
    QVariant Describe(const QVariant& rate);

private:
    std::map<QString, QString> descriptions_;
};

void Project3_0_1(dao::Database& db);
void Project3_0_38(dao::Database& db);
void Project3_0_42(dao::Database& db);
void Project3_0_49(dao::Database& db);
void Project3_0_50(dao::Database& db);
void Project3_0_57(dao::Database& db);
void Project3_0_65(dao::Database& db);
void Project3_1_38(dao::Database& db, FilmRateDescriptions& rates);
void Project3_1_50(dao::Database& db);
void Project3_1_60(dao::Database& db);
void Project3_1_61(dao::Database& db);
void Project3_1_62(dao::Database& db);
void Project3_1_64(dao::Database& db, FilmRateDescriptions& rates);
void Project3_2_4(dao::Database& db);
void Project3_2_8(dao::Database& db);

} // namespace strovel
