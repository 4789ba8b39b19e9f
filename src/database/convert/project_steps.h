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

// The system's capture-map value of a capture mode for one stimulus ([Capture Modes] field); 0 when it has none.
int16_t CaptureMapValue(const QString& mode, const char* stimulus);
// A configuration row's [Capture Mode] as the key of those look-ups; a Null one raises.
QString CaptureModeKey(const dao::Recordset& row);

void Project1_1_15(dao::Database& db);
void Project1_1_17(dao::Database& db);
void Project1_1_38(dao::Database& db);
void Project1_1_39(dao::Database& db);
void Project1_1_41(dao::Database& db);
void Project1_1_45(dao::Database& db);
void Project1_1_50(dao::Database& db);
void Project1_1_55(dao::Database& db);
void Project1_2_17(dao::Database& db);
void Project1_2_24(dao::Database& db);
void Project1_3_3(dao::Database& db);
void Project1_3_8(dao::Database& db);
void Project1_3_12(dao::Database& db);
void Project1_3_20(dao::Database& db);
void Project1_3_43(dao::Database& db);
void Project1_4_1(dao::Database& db);
void Project1_4_17(dao::Database& db);
void Project1_4_20(dao::Database& db);
void Project1_4_21(dao::Database& db);
void Project1_5_1(dao::Database& db);
void Project1_5_16(dao::Database& db);
void Project1_5_20(dao::Database& db);
void Project1_5_27(dao::Database& db);
void Project1_5_40(dao::Database& db);
void Project1_5_42(dao::Database& db);
void Project1_5_48(dao::Database& db);
void Project1_5_52(dao::Database& db);
void Project1_5_53(dao::Database& db);
void Project1_5_57(dao::Database& db);
void Project1_5_66(dao::Database& db);
void Project1_5_68(dao::Database& db);
void Project1_5_80(dao::Database& db);
void Project1_5_83(dao::Database& db);
void Project1_5_87(dao::Database& db);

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
