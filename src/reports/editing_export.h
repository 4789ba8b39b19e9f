#pragma once

// The editing-system exports of one VT roll: ALE, ODB and FLEx (versions 1005 and 1007).
//
// The report and export dialog opens the roll's target file and the roll's events (rsExportEvents, in the
// event log's sort order), fills one ExportSettings and calls WriteEditingExport with its format index:
// 4 ALE, 5 ODB, 6 FLEx 1005, 7 FLEx 1007. A writer only appends lines; it never stops early, reports
// nothing but the "not an A frame" message of ConvertToOutputRate, leaves the recordset at its end and
// closes neither the recordset nor the file. Tag placeholder events are skipped.
//
// The writers read the current configuration's globals (gsVideoStandard through ExportVideoStandard,
// giVideoFrameRate, giVideoTCRate, giAudioTCRate, gbLegacyKeyKode, gbHDResolution), the project's [Project]
// and [VT Rolls], the user database's [General] and the system database's gauge and rate export texts.

#include "platform/dao/recordset.h"
#include "reports/export_file.h"
#include "reports/export_format.h"

namespace strovel {

// Formats of the export list that these writers serve.
inline constexpr int kExportFormatALE = 4;
inline constexpr int kExportFormatODB = 5;
inline constexpr int kExportFormatFLEx1005 = 6;
inline constexpr int kExportFormatFLEx1007 = 7;

// Writes the roll in the export list's format 4 to 7; false (nothing written) for any other format.
bool WriteEditingExport(int format, ExportFile& file, dao::Recordset& events, const ExportSettings& settings);

void ExportALE(ExportFile& file, dao::Recordset& events, const ExportSettings& settings);
void ExportODB(ExportFile& file, dao::Recordset& events, const ExportSettings& settings);
// Version 1005 or 1007; 0 counts as 1005.
void ExportFLEx(ExportFile& file, dao::Recordset& events, const ExportSettings& settings, int version = 1005);

} // namespace strovel
