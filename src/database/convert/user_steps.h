#pragma once

// The version steps of the user database's conversion (TsanUser.mdb), one function each, run in order by the
// ladder in update_user.cpp on gdbUser inside the conversion's one transaction. A step raises on a failure it does
// not handle itself; the schema operations it calls report their own failures and let it go on.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>

#include "platform/dao/dao.h"

namespace strovel {

// Releases 1.1 to 1.3: option mask, capture map, import templates, display settings, test configurations,
// video standards and permissions.
void User1_1_15(dao::Database& db);
void User1_1_18(dao::Database& db);
void User1_1_38(dao::Database& db);
void User1_1_39(dao::Database& db);
void User1_1_45(dao::Database& db);
void User1_1_50(dao::Database& db);
void User1_1_55(dao::Database& db);
void User1_2_17(dao::Database& db);
void User1_2_24(dao::Database& db);
void User1_3_8(dao::Database& db);
void User1_3_12(dao::Database& db);
void User1_3_17(dao::Database& db);
void User1_3_43(dao::Database& db);

// Release 1.4: devices, device and telecine parameters, high-definition test configurations, ANC settings.
void User1_4_1(dao::Database& db);
void User1_4_6(dao::Database& db);
void User1_4_17(dao::Database& db);
void User1_4_18(dao::Database& db);
void User1_4_20(dao::Database& db);

// Release 1.5: the Glimmercast's configuration records and the later configuration fields.
void User1_5_15(dao::Database& db);
void User1_5_20(dao::Database& db);
void User1_5_35(dao::Database& db);
void User1_5_40(dao::Database& db);
void User1_5_42(dao::Database& db);
void User1_5_48(dao::Database& db);
void User1_5_52(dao::Database& db);
void User1_5_53(dao::Database& db);
void User1_5_57(dao::Database& db);
void User1_5_68(dao::Database& db);
void User1_5_80(dao::Database& db);
void User1_5_83(dao::Database& db);
void User1_5_87(dao::Database& db);

// Release 3.0: separate input and output video settings, retired parameters, window groups, device types.
void User3_0_1(dao::Database& db);
void User3_0_38(dao::Database& db);
void User3_0_39(dao::Database& db);
void User3_0_42(dao::Database& db);
void User3_0_46(dao::Database& db);
void User3_0_49(dao::Database& db);
void User3_0_50(dao::Database& db);
void User3_0_51(dao::Database& db);
void User3_0_60(dao::Database& db);
void User3_0_64(dao::Database& db);
void User3_0_65(dao::Database& db);

// Releases 3.1 and 3.2: communication types, Glimmercast code sources, matte and CDL settings, the users' name
// index and project ownership, audio rates and the Encoder's output standard.
void User3_1_30(dao::Database& db);
void User3_1_50(dao::Database& db);
void User3_1_60(dao::Database& db);
void User3_1_61(dao::Database& db);
void User3_1_62(dao::Database& db);
void User3_1_64(dao::Database& db);
void User3_2_4(dao::Database& db);

// The history texts of the steps that describe their change; the conversion's history row carries the last one.
inline const QString kUser3_1_60History = QStringLiteral(
    "Add Matte control, Audio Time Rate, CDL Windows controls to CONFIGURATIONS, Add this comment field");
inline const QString kUser3_1_61History = QStringLiteral("Add CDL ANC Enable field to CONFIGURATIONS");
inline const QString kUser3_1_64History =
    QStringLiteral("Fix Audio Time rate which may not have been initialized correctly");
inline const QString kUser3_2_4History =
    QStringLiteral("Fix Encoder Output Video Standard which may not have been initialized correctly");

namespace convert {

// The user-database steps' shared pieces.
inline const QString kConfigurations = QStringLiteral("Configurations");
inline const QString kCharacterWindows = QStringLiteral("Character Windows");
inline const QString kGeneral = QStringLiteral("General");

bool AddInteger(dao::Database& db, const QString& table, const QString& field);
bool AddBoolean(dao::Database& db, const QString& table, const QString& field);

// Sets one field of the first [General] row, the settings row that carries the version.
void SetFirstGeneral(dao::Database& db, const QString& field, const QVariant& value);

// Builds an index and appends it; a failed append (the index or a primary key exists, duplicate keys) is passed
// over and the table keeps the indexes it had.
void AppendIndexIgnoringErrors(dao::Database& db, const QString& table, const QString& name, const QStringList& fields,
                               bool primary = false, bool unique = false);

// The [Reference Sources] code of the Glimmercast's 24 Hz reference from its three priorities (system parameters
// 15/12 to 15/14): the highest wins, ties going to the later one; 4 when all are below 0; 0 when all are 0
// ("Not initialized").
int GlimmercastReferenceCode(int p1, int p2, int p3);

// Copies a stored configuration of the user database (a name already there is kept) and gives the configuration
// of the new name its video mode and, unless "", its film rate. Nothing is set when the source is missing.
void AddTestConfiguration(const QString& name, const QString& source, const QString& videoMode,
                          const QString& filmRate = QString());

} // namespace convert

} // namespace strovel
