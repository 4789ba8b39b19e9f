#pragma once

// The FTL files: fixed-width text exports of one VT roll's events, one record a line, in four
// versions. Line 1 is the header, line 2 the roll record (record 1, event 0: the format's version, the
// roll's film gauge, film rate, video mode, VT roll, transfer date, operator and assistant editor),
// then one event record for each event that is no tag placeholder, numbered on from 2.
//
// Every column has its width whatever its value: a value that cannot be read gives blanks (a drop flag
// ".F."); texts are cut to the width. Video time codes pass through ConvertToOutputRate (a 24-frame
// project's codes go out at 30 frames; the HD box does not change them). The writer reads the roll's
// film gauge and rate export texts from the system database and the transfer date, operator and
// assistant editor from the project.

#include <QString>
#include <functional>

#include "platform/dao/recordset.h"

namespace strovel {

class ExportFile;

enum class FtlVersion { V10, V11, V11Ink, V20 };

// Receives the file's lines, without their line ends.
using FtlLineSink = std::function<void(const QString& line)>;

// Writes the roll: `events` stands on the roll's first row and is left at its end; `videoMode` is the
// run's five-character video-mode text ("" writes blanks).
void WriteFtl(FtlVersion version, dao::Recordset& events, const QString& videoMode, const FtlLineSink& sink);

// The writers of the export list's formats 0 to 3.
void ExportFTL10(ExportFile& file, dao::Recordset& events, const QString& videoMode);
void ExportFTL11(ExportFile& file, dao::Recordset& events, const QString& videoMode);
void ExportFTL11Ink(ExportFile& file, dao::Recordset& events, const QString& videoMode);
void ExportFTL20(ExportFile& file, dao::Recordset& events, const QString& videoMode);

} // namespace strovel
