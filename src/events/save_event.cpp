// Stores the event editor's record into [Events]: a new event, the current one, or the fields
// that hold data into every selected row.
#include "capture/capture_store.h"
#include "database/dbfiles.h"
#include "devicelink/device_models.h"
#include "devicelink/link_state.h"
#include "events/event_hooks.h"
#include "events/frmeventdetail.h"
#include "events/frmevents.h"
#include "events/write_batch.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/msgdialog.h"
#include "foundation/textutil.h"
#include "foundation/timecode.h"
#include "platform/error.h"
#include "platform/vb.h"
#include "shell/project_state.h"

namespace strovel {

using namespace vb;

namespace {
const QString kSaveError = QStringLiteral("Unexpected error saving event.");

// Zero and negative values mean no perforation and give empty text: 3 becomes "3", 0 becomes "".
QString PerfText(int16_t perf) {
    return perf > 0 ? QString::number(perf) : QString();
}

// A code label that holds nothing stands for a code the event does not have: it is stored as Null.
QVariant CodeValue(const controls::Label& label) {
    // Only a caption of no characters becomes Null; one made of spaces is stored as it stands.
    const QString caption = label.Caption();
    return caption.isEmpty() ? QVariant() : QVariant(caption);
}

// Lists the checked tracks as digits in ascending order: tracks 1 and 3 give "13", and no checked
// track gives an empty string.
QString TracksText(frmEventDetail& editor) {
    QString text;
    for (int i = 1; i <= 4; ++i)
        if (editor.chkATrack(i).Value() == controls::vbChecked) text += QString::number(i);
    return text;
}

// The event number: the number the text begins with, rounded half to even; below 1 it is 1. A number
// beyond the 16-bit range is reported and stored as 1.
int16_t EventNumber(const QString& text) {
    try {
        // Val reads "12A" as 12 and empty text as 0, which the next line raises to 1. CInt turns
        // 2.5 into 2 and 3.5 into 4, and throws on 40000.
        const int16_t number = CInt(Val(text));
        return number < 1 ? int16_t(1) : number;
    } catch (const std::exception& e) {
        ReportError(kSaveError, QString(), QString(), QString(), e);
        return 1;
    }
}
} // namespace

// A selection of more than one row takes precedence over bAdd: the group is updated and no event
// is added.
bool frmEvents::SaveEvent(bool bAdd) {
    if (tdgEvents.SelBookmarks().size() > 1) return SaveGroup();
    return SaveSingle(bAdd);
}

// Writes the whole editor into one row, either a new one or the current one. All fields are set
// between AddNew or Edit and the single Update, so an exception on the way leaves the stored event
// unchanged. Returns false only after the error has been reported.
bool frmEvents::SaveSingle(bool add) {
    frmEventDetail& ed = *detail_;
    dao::Recordset& rs = Events();
    dao::Recordset& dummy = dbDummy.Recordset();
    // A refused step stores nothing: the event's edit is cancelled and a renewed placeholder rolled back.
    const bool transaction = add && gwsMain.IsValid();
    // Adding can touch two recordsets, the event and its placeholder, so both go into one
    // transaction. An edit changes one row and needs none.
    if (transaction) gwsMain.BeginTrans();
    try {
        if (add) {
            const int16_t hardware = gaHardwareID[giCurrentDevice];
            rs.AddNew();
            // Hardware 4096 adds its event without using a placeholder, so dummy is left alone.
            if (hardware != 4096) {
                dummy.MoveFirst();
                // The new event takes over the Tag of the first placeholder. It must be read
                // before the Delete below, which removes that row.
                rs.SetField(QStringLiteral("Tag"), dummy["Tag"]);
                const EventConfiguration config = CurrentEventConfiguration(giCurrentDevice);
                // The used placeholder is replaced by a fresh one for the roll the log is filtered
                // on. Hardware 0x4100 with prodMetaData set keeps the existing placeholder.
                if (!(hardware == 0x4100 && config.prodMetaData)) {
                    dummy.Delete();
                    AddPlaceholder(dummy, cmbVTRoll.Text());
                }
            }
        } else {
            rs.Edit();
        }
        auto text = [&](int index) { return ed.txtField(index).Text(); };
        // This write does not throw on bad text: EventNumber handles its own conversion errors and
        // falls back to 1.
        rs.SetField(QStringLiteral("Event Number"), EventNumber(text(0)));
        // An empty load box stores none, as the event held none.
        rs.SetField(QStringLiteral("Load"), text(2).trimmed().isEmpty() ? QVariant() : QVariant(Val(text(2))));
        const std::pair<const char*, int> texts[] = {
            {"Scene", 4},       {"Take", 5},      {"Slate", 6},        {"Scene Description", 8}, {"Sound Roll", 9},
            {"Daily Roll", 10}, {"Lab Roll", 11}, {"Camera Roll", 12}, {"Comments", 13}};
        for (const auto& [field, index] : texts)
            rs.SetField(QString::fromLatin1(field), text(index));
        const auto cdl = ed.CDLLabels();
        // Pairs labels and columns by position, so CDLLabels and kCDLFields must keep the same
        // order.
        for (int i = 0; i < 10; ++i)
            rs.SetField(QString::fromLatin1(frmEventDetail::kCDLFields[i]), cdl[i]->Caption());
        rs.SetField(QStringLiteral("Audio Tracks"), TracksText(ed));
        rs.SetField(QStringLiteral("VT Roll"), ed.cmbField(2).Text());
        const bool encoderCaptures = IsCaptureDevice(0);
        // Film codes kept as stored keep the film rate and gauge they were read with.
        if (!(ed.KeepsStoredCodes(ed.lblKeyKode) && ed.KeepsStoredCodes(ed.lblInk))) {
            // The rate is stored only when its list is enabled and device 0 captures; otherwise it
            // is cleared to empty text.
            rs.SetField(QStringLiteral("Film Rate"),
                        ed.cmbFilmRate.Enabled() && encoderCaptures ? ed.cmbFilmRate.Text() : QString());
            // The gauge has a wider condition than the rate: one enabled film column is enough,
            // even when device 0 does not capture.
            rs.SetField(QStringLiteral("Film Gauge"), ed.lblKeyKode.Enabled() || ed.lblInk.Enabled() || encoderCaptures
                                                          ? ed.cmbFilmGauge.Text()
                                                          : QString());
        }
        rs.SetField(QStringLiteral("Video TC In"), CodeValue(ed.lblVideoIn));
        rs.SetField(QStringLiteral("Video TC Out"), CodeValue(ed.lblVideoOut));
        rs.SetField(QStringLiteral("Video TC Drop"), ed.bVideoDropFrame);
        // A column on stores its codes, one turned off its Null; one the event opened without and the operator
        // left alone keeps what is stored.
        auto codes = [&](const controls::Label& heading,
                         std::initializer_list<std::pair<const char*, QVariant>> fields) {
            // Returning here leaves the columns out of the update, which differs from writing Null
            // to them.
            if (ed.KeepsStoredCodes(heading)) return;
            const bool on = heading.Enabled();
            // An enabled heading can still store Null for a single code, because CodeValue gives
            // Null for an empty label.
            for (const auto& [field, value] : fields)
                rs.SetField(QString::fromLatin1(field), on ? value : QVariant());
        };
        codes(ed.lblKeyKode, {{"KeyKode In Prefix", CodeValue(ed.lblKKInPrefix)},
                              {"KeyKode In", CodeValue(ed.lblKKIn)},
                              {"KeyKode Out Prefix", CodeValue(ed.lblKKOutPrefix)},
                              {"KeyKode out", CodeValue(ed.lblKKOut)},
                              {"Perf In", PerfText(ed.iKKPerfIn)},
                              {"Perf Out", PerfText(ed.iKKPerfOut)}});
        codes(ed.lblInk, {{"Ink Prefix In", CodeValue(ed.lblInkInPrefix)},
                          {"Ink In", CodeValue(ed.lblInkIn)},
                          {"Ink Prefix Out", CodeValue(ed.lblInkOutPrefix)},
                          {"Ink out", CodeValue(ed.lblInkOut)},
                          {"Ink Perf In", PerfText(ed.iInkPerfIn)},
                          {"Ink Perf Out", PerfText(ed.iInkPerfOut)}});
        codes(ed.lblAudio, {{"audio tc In", CodeValue(ed.lblAudioIn)},
                            {"audio tc out", CodeValue(ed.lblAudioOut)},
                            {"Audio TC Drop", ed.bAudioDropFrame}});
        // Field 12 is the camera roll. Case is ignored but spaces are not, so "Wild" matches and
        // "WILD " does not.
        const bool wild = text(12).toUpper() == QLatin1String("WILD");
        rs.SetField(QStringLiteral("ABS Frames In"), wild ? QVariant() : QVariant(ed.lABSFramesIn));
        rs.SetField(QStringLiteral("ABS Frames Out"), wild ? QVariant() : QVariant(ed.lABSFramesOut));
        rs.SetField(QStringLiteral("Footage"), wild ? QVariant() : QVariant(ed.sFootage.right(8)));
        // The pulldown columns are only ever cleared here; for other rolls they keep their stored
        // values.
        if (wild) {
            rs.SetField(QStringLiteral("Pulldown In"), QVariant());
            rs.SetField(QStringLiteral("Pulldown Out"), QVariant());
        }
        rs.SetField(QStringLiteral("Print Date"), TextToDateOrNull(text(1)));
        rs.SetField(QStringLiteral("Loaded"), TextToDateOrNull(text(3)));
        rs.SetField(QStringLiteral("Production Date"), TextToDateOrNull(text(7)));

        const int16_t rate = CurrentEventConfiguration(giCurrentDevice).videoFrameRate;
        const bool drop = ed.bVideoDropFrame;
        // The duration is the difference of two valid codes; beside a malformed or missing one (a damaged or
        // older file) the stored duration and frame count stay as they were.
        const QString in = ed.lblVideoIn.Caption(), out = ed.lblVideoOut.Caption();
        // A code passes when it is not empty and CheckTimeCode returns a value for it at the
        // current rate and drop setting.
        auto valid = [&](const QString& code) {
            return !code.isEmpty() && !CheckTimeCode(code, rate, drop).value.isEmpty();
        };
        if (valid(in) && valid(out)) {
            const QString duration = TimeCodeDuration(in, out, rate, drop);
            rs.SetField(QStringLiteral("Video Duration"), duration);
            // The frame count is derived from the duration text just stored, so the two columns
            // agree.
            rs.SetField(QStringLiteral("Video Frames"), TimeCodeToFrames(duration, rate, drop));
        }
        rs.Update();
        // The commit comes after Update, so the event and the renewed placeholder become permanent
        // together.
        if (transaction) gwsMain.CommitTrans();
    } catch (const std::exception& e) {
        ReportError(kSaveError, QString(), QString(), QString(), e);
        // Both rows left in edit are abandoned before the rollback. CancelEdit never throws, so
        // the cleanup below is reached in each case.
        CancelEdit(rs);
        CancelEdit(dummy);
        if (transaction) {
            try {
                gwsMain.Rollback();
                // The rollback undoes the Delete and the AddPlaceholder, so the placeholders are
                // reopened to match the restored table.
                ReopenPlaceholders(*this);
            } catch (const std::exception&) {
            }
        }
        // Both outcomes sync the events; only a successful save syncs the placeholders here.
        dbEvents.Sync();
        return false;
    }
    dbEvents.Sync();
    dbDummy.Sync();
    return true;
}

// Writes only the editor fields that hold data into each selected row. Event number, film rate and
// gauge, codes, positions and durations are not touched, since they belong to single events. There
// is no transaction: each row is stored by its own Update. Returns false if at least one row
// failed.
bool frmEvents::SaveGroup() {
    // The second button, No, is the default, so a hasty Enter changes nothing. Declining returns
    // true because it is not a failure.
    if (MsgDialog(QStringLiteral("All selected records will be updated with the fields that have data entered.\r\n\r\n"
                                 "You can not undo these changes.\r\n\r\n"
                                 "Are you sure that you want to save changes to all records?"),
                  vbYesNo + vbExclamation + vbDefaultButton2) != vbYes)
        return true;
    frmEventDetail& ed = *detail_;
    dao::Recordset& rs = Events();
    // Blanks count as no data, so a group save can overwrite a field but cannot empty it.
    auto holdsData = [](const QString& text) { return !text.trimmed().isEmpty(); };
    bool allStored = true;
    // The bookmarks are held in a local vector, so the walk does not depend on the grid's
    // selection while the recordset moves.
    const std::vector<dao::Bookmark> selected = tdgEvents.SelBookmarks();
    for (dao::Bookmark bookmark : selected) {
        // The try sits inside the loop so that a row that fails is reported and the walk goes on
        // with the next one.
        try {
            rs.SetBookmark(bookmark);
            rs.Edit();
            auto text = [&](int index) { return ed.txtField(index).Text(); };
            if (holdsData(text(2))) rs.SetField(QStringLiteral("Load"), Val(text(2)));
            const std::pair<const char*, int> first[] = {
                {"Scene", 4}, {"Take", 5}, {"Slate", 6}, {"Scene Description", 8}, {"Sound Roll", 9}};
            for (const auto& [field, index] : first)
                if (holdsData(text(index))) rs.SetField(QString::fromLatin1(field), text(index));
            const QString tracks = TracksText(ed);
            // With no track checked, each row keeps its own tracks; a group save cannot clear
            // them.
            if (!tracks.isEmpty()) rs.SetField(QStringLiteral("Audio Tracks"), tracks);
            const std::pair<const char*, int> second[] = {
                {"Daily Roll", 10}, {"Lab Roll", 11}, {"Camera Roll", 12}, {"Comments", 13}};
            for (const auto& [field, index] : second)
                if (holdsData(text(index))) rs.SetField(QString::fromLatin1(field), text(index));
            const auto cdl = ed.CDLLabels();
            for (int i = 0; i < 10; ++i)
                if (holdsData(cdl[i]->Caption()))
                    rs.SetField(QString::fromLatin1(frmEventDetail::kCDLFields[i]), cdl[i]->Caption());
            if (holdsData(ed.cmbField(2).Text())) rs.SetField(QStringLiteral("VT Roll"), ed.cmbField(2).Text());
            const std::pair<const char*, int> dates[] = {{"Print Date", 1}, {"Loaded", 3}, {"Production Date", 7}};
            for (const auto& [field, index] : dates)
                if (holdsData(text(index))) rs.SetField(QString::fromLatin1(field), TextToDateOrNull(text(index)));
            rs.Update();
        } catch (const std::exception& e) {
            // The row stays as it was; the rows stored before stay changed.
            ReportError(kSaveError, QString(), QString(), QString(), e);
            // The failed row must leave edit mode before the loop moves to the next bookmark.
            CancelEdit(rs);
            allStored = false;
        }
    }
    dbEvents.Sync();
    return allStored;
}

} // namespace strovel
