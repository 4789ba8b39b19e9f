#pragma once

// Files of earlier releases for the conversion tests, made from a copy of a master file by SQL: the columns and
// tables the newer version steps create are dropped, declared types go back to what those releases had, and the
// version row names the release. Nothing here comes from a real installation.

#include <QString>

namespace strovel::test {

// Turns a copy of MastProj.mdb into a project file of that (normalised) version, 0001.0005.0087 or later.
void MakeOldProject(const QString& path, const QString& version);
// Turns a copy of MastDly.mdb into a daily-roll file of that version.
void MakeOldDaily(const QString& path, const QString& version);
// Turns a copy of TsanUsrM.mdb into a user database of the oldest release the conversion knows (1.0.9): the
// four NTSC and PAL test configurations of the Encoder with their windows, two telecine setups, two users
// whose passwords are in an older form, and none of the columns or tables the version steps create.
void MakeOldUser(const QString& path);
// Runs SQL on a file directly (test data, outside the layer under test); throws when it fails.
void ExecSql(const QString& path, const QString& sql);

} // namespace strovel::test
