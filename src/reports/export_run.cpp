// The export run of the report and export dialog: one file per chosen VT roll in the chosen format.

#include "configuration/config_readers.h"
#include "database/dbfiles.h"
#include "events/frmevents.h"
#include "foundation/errors.h"
#include "foundation/mousepointer.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "foundation/texteditor.h"
#include "platform/error.h"
#include "reports/editing_export.h"
#include "reports/export_file.h"
#include "reports/ftl_export.h"
#include "reports/frmreports.h"
#include "reports/report_rules.h"
#include "shell/main_window_controls.h"
#include "shell/sound_events.h"

#include <QFile>

namespace strovel {

namespace {

const QString kModule = QStringLiteral("frmReports");

// Writes one roll's file with the format's writer. An export file that an error leaves behind is closed
// and named in the error, since it holds only part of the roll.
void WriteRollFile(const QString& path, int format, dao::Recordset& events, const QString& videoMode,
                   const ExportSettings& settings) {
    ExportFile file(path);
    if (!file.IsOpen())
        throw StrovelError(75, QStringLiteral("Cannot open the export file ") + path + QStringLiteral(": ") +
                                   file.ErrorText(),
                           kModule);
    try {
        // The numbers are positions in the dialog's format list. The first four go to the FTL
        // writers, which take the video mode; other positions go to WriteEditingExport, which gets
        // the number and the settings.
        switch (format) {
        case 0:
            ExportFTL10(file, events, videoMode);
            break;
        case 1:
            ExportFTL11(file, events, videoMode);
            break;
        case 2:
            ExportFTL11Ink(file, events, videoMode);
            break;
        case 3:
            ExportFTL20(file, events, videoMode);
            break;
        default:
            WriteEditingExport(format, file, events, settings);
            break;
        }
    } catch (const std::exception& e) {
        file.Close();
        // A StrovelError keeps its number, text and source. Other exceptions get number 0 and this
        // module as source; both kinds have the note on the partial file added.
        const auto* known = dynamic_cast<const StrovelError*>(&e);
        throw StrovelError(known ? known->number() : 0,
                           (known ? known->description() : QString::fromLocal8Bit(e.what())) +
                               QStringLiteral(" The export file ") + path + QStringLiteral(" was only partly written."),
                           known ? known->source() : kModule);
    }
    // A failing Close is an error of its own, even though the writer came through without an
    // exception.
    if (!file.Close())
        throw StrovelError(75, QStringLiteral("The export file ") + path + QStringLiteral(" was only partly written: ") +
                                   file.ErrorText(),
                           kModule);
}

} // namespace

// Stores the check boxes, then writes one file for each selected roll. A roll that is refused,
// empty or not supported is passed over and the next one tried, but a failed query or write ends
// the run and leaves the files written before it in place.
void frmReports::RunExport() {
    const bool hd = chkHDVideoTC.Value() == controls::vbChecked;
    // The choices are stored before the first roll is tried, so they are kept even if no file gets
    // written. LoadSettings reads the same sections and keys.
    WriteIni(QStringLiteral("Reports"), QStringLiteral("ViewExportFile"), CheckText(chkViewFile), gsUserIniFile);
    WriteIni(QStringLiteral("Reports"), QStringLiteral("ExportHDVideoTC"), CheckText(chkHDVideoTC), gsUserIniFile);
    WriteIni(QStringLiteral("Export"), QStringLiteral("CamTapeName"), CheckText(chkCamRollName), gsUserIniFile);

    const int format = cmbExportFormat.ListIndex();
    const int selected = RollList.SelCount();
    // Settled once for the whole run. Kept in the member, the result is also what btnCancel_Click
    // stores as the target for the next time.
    msTargetFile = ExportPattern(msTargetFile, selected, hd, format);
    const QString sort = ReportEventLog().lblSort.Caption();
    ExportSettings settings;
    settings.videoStd = msVideoMode;
    settings.hdVideoTC = hd;
    settings.camRollName = chkCamRollName.Value() == controls::vbChecked;
    settings.sortText = sort;
    settings.videoUBSource = ConfigText(&frmConfigDetail::cmbVideoUB, 0);
    bool digitRead = false;
    const int digit = frmMDI().lblKeyKode(1).Tag().toInt(&digitRead);
    // A tag that is not a number leaves the default digit of ExportSettings in place.
    if (digitRead) settings.edgeStyleDigit = digit;

    QString lastFile;
    for (int i = 0; i < RollList.ListCount(); ++i) {
        if (!RollList.Selected(i)) continue;
        // The list line is the id, two blanks and the description, and ItemData holds the length
        // of the id. "A 01  Day one" with 4 gives "A 01", which a search for the first blank would
        // cut short.
        const QString rollId = RollList.List(i).left(RollList.ItemData(i));
        // A fresh copy for each roll, so the "*" in msTargetFile is still there for the next one.
        // A single roll uses the target as it stands.
        QString file = msTargetFile;
        if (selected > 1) {
            // No file may land outside the chosen folder.
            if (!RollIdFitsFileName(rollId)) continue;
            file.replace(QLatin1Char('*'), rollId.trimmed());
        }
        // An answer other than Yes skips this roll only.
        if (QFile::exists(file) &&
            MsgDialog(QStringLiteral("Target file for roll \"") + RollList.List(i).trimmed() +
                          QStringLiteral("\" already exists.  Do you wish to overwrite it?"),
                      52, QStringLiteral("Confirmation")) != vbYes)
            continue;
        if (!Step([&] {
                mrsEvents = gdbProject.OpenRecordset(
                    QStringLiteral("SELECT * FROM Events WHERE [VT Roll] = ? ORDER BY ") + sort, dao::dbOpenDynaset, 0,
                    {rollId});
            }))
            return;
        // Tested before an ExportFile is made, so a roll without events neither creates nor
        // touches a file.
        if (!mrsEvents.IsOpen() || mrsEvents.RecordCount() == 0) continue;
        // Only the gauge of the row the recordset opens on is looked at, and it decides for the
        // whole roll.
        if (format == 0 &&
            NzString(mrsEvents[QStringLiteral("Film Gauge")]).contains(QLatin1String("3 perf"), Qt::CaseInsensitive)) {
            MsgDialog(QStringLiteral("3 perf is not supported in the FTL 1.0 file format. You must select version 1.1 "
                                     "or greater in order to export this roll."),
                      vbExclamation);
            continue;
        }
        if (!Step([&] { WriteRollFile(file, format, mrsEvents, msVideoMode, settings); })) return;
        // Set only after a complete write, so an empty lastFile after the loop means that no roll
        // was exported. In that case the dialog is not hidden and the choices can be changed.
        lastFile = file;
    }
    if (lastFile.isEmpty()) {
        MsgDialog(QStringLiteral("Export Cancelled."), vbOKOnly);
        RestoreNormalPointer();
        SetProcessPriority(QStringLiteral("Normal"));
        return;
    }
    // After several rolls only the last file written is opened.
    if (chkViewFile.Value() == controls::vbChecked && !OpenInTextEditor(lastFile))
        MsgDialog(QStringLiteral("No text editor could open ") + lastFile, vbExclamation);
    RestoreNormalPointer();
    // Cancel's handler also serves as the normal way to close: it stores the format and target and
    // hides the dialog. It does not use the index.
    btnCancel_Click(0);
    SetProcessPriority(QStringLiteral("Normal"));
}

} // namespace strovel
