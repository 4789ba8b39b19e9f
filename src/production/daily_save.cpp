/*
 * Writes the record dialog's boxes to the Daily Roll table. SaveDaily takes one of two paths: a
 * group update, which puts the filled-in boxes into every selected record through WriteFilledIn,
 * or a single add or edit, which writes the whole dialog through WriteRecord. Both helpers only
 * set fields, so the caller must have called Edit or AddNew first and must call Update afterwards.
 * A failure drops the pending record and returns the recordset to the grid's row.
 */
#include "events/write_batch.h"
#include "foundation/errors.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "platform/vb.h"
#include "production/daily_rules.h"
#include "production/daily_settings.h"
#include "production/frmproddetail.h"
#include "production/frmproduction.h"

namespace strovel {

namespace {
// The boxes written as trimmed text, then those written as typed, by box index and field.
const std::array<std::pair<int, const char*>, 7> kTrimmed{{{1, "Lab Roll"},
                                                           {2, "Camera Roll"},
                                                           {3, "Sound Roll"},
                                                           {4, "Daily Roll"},
                                                           {5, "Scene"},
                                                           {6, "Take"},
                                                           {7, "Slate"}}};
const std::array<std::pair<int, const char*>, 3> kAsTyped{{{9, "Scene Description"}, {10, "Comment"}, {11, "Camera"}}};

// A box still showing kNoPoint has had nothing entered, so it is stored without text rather than
// as the placeholder.
QString CapturePoint(const controls::MaskEdBox& box) {
    return box.Text() == QLatin1String(frmProdDetail::kNoPoint) ? QString() : box.Text();
}

// The track digits: the ticked boxes, or for a MOS sound roll the ticks remembered in their tags.
QString TrackDigits(const frmProdDetail& d, bool rememberedForMos) {
    // Box 3 is the sound roll; "mos" or " MOS " counts too. The tags are consulted only when the
    // caller asks for it.
    const bool mos = rememberedForMos && d.txtField(3).Text().trimmed().toUpper() == QLatin1String("MOS");
    std::array<bool, 4> ticked{};
    for (int track = 1; track <= 4; ++track)
        ticked[size_t(track - 1)] = mos ? vb::Val(d.chkATrack(track).Tag()) != 0 : d.chkATrack(track).Value() == 1;
    return AudioTrackDigits(ticked);
}

// Writes every field, blank boxes included, so clearing a box in the dialog clears the stored
// field. An event number that does not start with a number is stored as 0.
void WriteRecord(dao::Recordset& rs, const frmProdDetail& d) {
    rs.SetField(QStringLiteral("Event Number"), vb::Val(d.txtField(0).Text()));
    rs.SetField(QStringLiteral("Action"), d.cmbAction.ListIndex());
    for (auto [index, name] : kTrimmed)
        rs.SetField(QLatin1String(name), d.txtField(index).Text().trimmed());
    rs.SetField(QStringLiteral("Production Date"), TextToDateOrNull(d.txtField(8).Text()));
    for (auto [index, name] : kAsTyped)
        rs.SetField(QLatin1String(name), d.txtField(index).Text());
    rs.SetField(QStringLiteral("Capture In Ink"), CapturePoint(d.medCaptureIn));
    rs.SetField(QStringLiteral("Capture Out Ink"), CapturePoint(d.medCaptureOut));
    rs.SetField(QStringLiteral("Audio Tracks"), TrackDigits(d, true));
    rs.SetField(QStringLiteral("Done"), d.chkDone.Value() == 1);
}

// A group update writes only the fields the operator filled in.
void WriteFilledIn(dao::Recordset& rs, const frmProdDetail& d) {
    if (!d.cmbAction.Text().trimmed().isEmpty()) rs.SetField(QStringLiteral("Action"), d.cmbAction.ListIndex());
    for (auto [index, name] : kTrimmed)
        if (!d.txtField(index).Text().trimmed().isEmpty())
            rs.SetField(QLatin1String(name), d.txtField(index).Text().trimmed());
    if (!d.txtField(8).Text().trimmed().isEmpty())
        rs.SetField(QStringLiteral("Production Date"), TextToDateOrNull(d.txtField(8).Text()));
    // Trimming only decides whether the box counts as filled in; the text itself is stored with
    // its blanks.
    for (auto [index, name] : kAsTyped)
        if (!d.txtField(index).Text().trimmed().isEmpty()) rs.SetField(QLatin1String(name), d.txtField(index).Text());
    // Takes the boxes as they are now, without the MOS rule, so remembered ticks are not spread
    // over the selected records.
    const QString tracks = TrackDigits(d, false);
    if (!tracks.isEmpty()) rs.SetField(QStringLiteral("Audio Tracks"), tracks);
}
} // namespace

// Answers false only when an error was caught; a declined group update also answers true. bAdd is
// read but not changed.
bool frmProduction::SaveDaily(bool& bAdd) {
    dao::Recordset& rs = Daily();
    try {
        // The dialog exists only while ShowDetail runs; a save at another time is reported like
        // any other failure.
        if (!detail_) throw std::runtime_error("The record dialog is not open.");
        const frmProdDetail& d = *detail_;
        const std::vector<dao::Bookmark> selected = tdgDaily.SelBookmarks();
        if (selected.size() > 1 && !bAdd) {
            if (MsgDialog(QStringLiteral("All selected records will be updated with the fields that have data "
                                         "entered.\r\n\r\nYou can not undo these changes.\r\n\r\nAre you sure that "
                                         "you want to save changes to all records?"),
                          vbYesNo + vbExclamation + vbDefaultButton2) != vbYes)
                return true;
            // Moving dbDaily also places rs, which is then edited. Each record is updated on its
            // own, and the handler below cancels only the pending one, so records written before a
            // failure keep their changes.
            for (dao::Bookmark bookmark : selected) {
                dbDaily.SetBookmark(bookmark);
                rs.Edit();
                WriteFilledIn(rs, d);
                rs.Update();
            }
            dbDaily.Sync();
            return true;
        }
        // An add with several rows selected adds the one record the dialog filled.
        if (bAdd)
            rs.AddNew();
        else
            rs.Edit();
        WriteRecord(rs, d);
        rs.Update();
        dbDaily.Sync();
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Unexpected error saving Daily Roll record."), QString(), QString(), QString(), e);
        // Drop the pending record and go back to the grid's current row.
        CancelEdit(rs);
        SkipOnError([&] {
            // Row is negative when the grid has no current row, and then there is no bookmark to
            // go back to.
            const int row = tdgDaily.Row();
            if (row >= 0) rs.SetBookmark(tdgDaily.RowBookmark(row));
        });
        SkipOnError([this] { dbDaily.Sync(); });
        return false;
    }
}

} // namespace strovel
