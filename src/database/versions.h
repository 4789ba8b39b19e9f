#pragma once

// Version texts of the database files (module modConvert). A file's [General].[Database Version]
// holds three decimal numbers joined by dots (3.2.4, leading zeros allowed); it is compared only
// in its normalised form, three groups of four digits (0003.0002.0004), as plain text.

#include <QString>
#include <QVariant>
#include <cstdint>

namespace strovel {

// The lowest system-database version the program accepts, and the user database's current version.
inline const QString kSystemDBMinimumVersion = QStringLiteral("0003.0002.0004");
inline const QString kUserDBVersion = QStringLiteral("0003.0002.0004");
// The versions the project-file and daily-roll conversions produce.
inline const QString kProjectDBVersion = QStringLiteral("0003.0002.0008");
inline const QString kDailyDBVersion = QStringLiteral("0001.0005.0027");
// The first release: a conversion warns when a file is older.
inline const QString kFirstReleaseVersion = QStringLiteral("0001.0001.0000");

// The file checked or converted last: its normalised version and the three parts.
inline QString gsDBVersion;
inline int16_t giDBVersionMajor = 0;
inline int16_t giDBVersionMinor = 0;
inline int16_t giDBVersionBuild = 0;

// Normalises a stored version text and sets gsDBVersion and the three parts. Raises an error for
// Null, a text with fewer than two dots, or a part outside -32768..32767.
QString NormalizeVersion(const QVariant& stored);

// True when a normalised version is older than a normalised constant (character-code order).
bool IsOlderVersion(const QString& normalised, const QString& constant);

// The program-version stamp: "S", major, ".", minor, "." and the last three digits of the revision.
QString ProgramVersionStamp(int major, int minor, int revision);

// The start-up check of the system database: False (after telling the user) when it is older than
// the program needs or cannot be read; otherwise stamps the running program's version into its
// first [General] row and returns True.
bool Update_TSANSYS();

} // namespace strovel
