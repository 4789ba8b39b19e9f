/*
 * Stores a closed capture event as one row of [Events] and keeps spare placeholder rows whose tags
 * are handed to coming events. CheckForTagEvents tops the placeholders up to two;
 * StoreCapturedEvent takes the tag of the first, fills the row from the latched In globals, the
 * ClosedEvent and the production window or daily take, then replaces the used placeholder. Those
 * changes share one transaction on gwsMain, and gsLastEventNumber moves on only after its commit.
 * The daily position or the production window's fields are advanced last, when the row is already
 * stored.
 */
#include "capture/capture_store.h"
#include "capture/capture_daily.h"
#include "capture/capture_engine.h"
#include "capture/capture_state.h"

#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "devicelink/link_states.h"
#include "devicelink/message_builders.h"
#include "events/event_steps.h"
#include "events/frmevents.h"
#include "events/write_batch.h"
#include "foundation/commtrace.h"
#include "foundation/dblookup.h"
#include "foundation/errors.h"
#include "foundation/footage.h"
#include "foundation/formsopen.h"
#include "foundation/textutil.h"
#include "foundation/timecode.h"
#include "livestatus/capture_interface.h"
#include "livestatus/live_state.h"
#include "platform/dao/dao.h"
#include "platform/error.h"
#include "production/cdl_reader.h"
#include "production/frmcdl.h"
#include "production/frmproduction.h"
#include "production/prod_metadata.h"
#include "shell/main_window_controls.h"
#include "shell/project_state.h"


namespace strovel {

namespace {

// The tag order carries meaning: StoreCapturedEvent uses the first row of this query, while
// CheckForTagEvents and LastPlaceholderTag work from its end.
const QString kPlaceholders = QStringLiteral("SELECT * FROM [Dummy Events] ORDER BY [Tag]");
// Must keep the word "Dummy", which IsTagEvent looks for in the comment.
const QString kPlaceholderComment = QStringLiteral("Dummy Placeholder");
const QString kStoreError = QStringLiteral("Error Capturing event Out Point.");

// The row keeps its [Event ID], so the tag is rebuilt from the same number and differs only where
// the project tag or the stored tag was another one.
void renewPlaceholder(dao::Recordset& rs, const QString& vtRoll) {
    rs.Edit();
    rs.SetField("VT Roll", vtRoll);
    rs.SetField("Tag", PlaceholderTag(rs["Event ID"].toLongLong()));
    rs.Update();
}

// False for hardware 4096, and for 0x4100 while gbProdMetaData is set. In the second case
// productionFromWindow writes the tag from the production window instead, so the two sources do
// not compete for the field.
bool tagsFromPlaceholders() {
    const int id = gaHardwareID[giCurrentDevice];
    return id != 4096 && !(id == 0x4100 && gbProdMetaData);
}

// A text cut to its field's defined size (a memo is not cut).
QString fitField(const dao::Recordset& rs, const QString& name, const QString& text) {
    // Field names are compared without regard to case. Only a text field with a defined size above
    // zero cuts the text.
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const dao::Field f = rs.FieldInfo(i);
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return f.Type == dao::dbText && f.Size > 0 ? text.left(f.Size) : text;
    }
    // A name the recordset does not have leaves the text whole.
    return text;
}

// The list is built before the call, so its values are worked out even when the condition is
// false; they must not depend on that condition. Fields that are skipped stay as AddNew left them.
void setIf(dao::Recordset& rs, bool condition, std::initializer_list<std::pair<const char*, QVariant>> fields) {
    if (!condition) return;
    for (const auto& [name, value] : fields)
        rs.SetField(QString::fromLatin1(name), value);
}

// The Glimmercast's film rate description by the unit's video standard.
QString glimmercastFilmRate() {
    // The order of the tests decides: a 720p60 unit running at 30 frames gets FR3060P, because its
    // flag is tested before the rate of 30. A unit that matches no test keeps FR2424P.
    QString id = QStringLiteral("FR2424P");
    if (gbVideo1080p24 || giVideoFrameRate == 24)
        id = QStringLiteral("FR2424P");
    else if (gbVideo720p60)
        id = QStringLiteral("FR3060P");
    else if (gbVideo1080i60 || giVideoFrameRate == 30)
        id = QStringLiteral("FR3060I");
    else if (gbVideo1080i50 || giVideoFrameRate == 25)
        id = QStringLiteral("FR2550I");
    return LookupString(gdbSystem, "Film Rate", "Film Rate ID", "Description", id).trimmed();
}

// With the option on, the row's comment reads warning, In status, Out status, then the operator's
// text, such as "In: X, Out: Y, good take". The warning is joined without a separator, so its text
// has to bring its own ending. With the option off the warning does not reach the row.
QString reasonComment(bool reason, const ClosedEvent& e, const QString& comment) {
    return reason ? e.sCaptureWarning + gsInStatus + QStringLiteral(", ") + gsOutStatus + QStringLiteral(", ") + comment
                  : comment;
}

// The order is that of txtField 1 to 5 in the production window; the same names are read from the
// daily roll.
const char* const kProductionFields[] = {"Lab Roll", "Camera Roll", "Sound Roll", "Daily Roll", "Scene"};

// Production data from the production window.
void productionFromWindow(dao::Recordset& events, const ClosedEvent& e, int slot) {
    auto& cfg = ConfigDetail();
    ProductionMetaData& prod = frmProdSingle();
    for (int i = 0; i < 5; ++i)
        events.SetField(QString::fromLatin1(kProductionFields[i]), prod.txtField(i + 1).Text());
    QString take = prod.txtField(6).Text();
    // The camera is appended and the result held to four characters: take "12" with camera "A"
    // gives "12A", while "1234" with "A" stays "1234".
    if (cfg.chkCaptureCamera(slot).Value() == 1) take = (take + prod.txtField(11).Text()).left(4);
    events.SetField("Take", take);
    events.SetField("Slate", prod.txtField(7).Text());
    // The date the window took last: a date still being typed is not read cut short.
    events.SetField("Production Date", prod.EventDate());
    events.SetField("Scene Description", prod.txtField(9).Text());
    events.SetField("Comments",
                    fitField(events, "Comments",
                             reasonComment(cfg.chkCaptureComments(slot).Value() == 1, e, prod.txtField(10).Text())));
    // Each ticked track adds its digit, so tracks 1 and 3 are stored as "13" and no ticked track
    // as an empty text.
    QString tracks;
    for (int t = 1; t <= 4; ++t)
        if (prod.chkATrack(t).Value() == 1) tracks += QString::number(t);
    events.SetField("Audio Tracks", tracks);
    // tagsFromPlaceholders is false under this same condition, so no placeholder tag is
    // overwritten here.
    if (gaHardwareID[slot] == 0x4100 && gbProdMetaData) events.SetField("Tag", prod.LastEventTag);
}

// Production data from the daily roll's current take.
void productionFromDaily(dao::Recordset& events, const dao::Recordset& daily, const ClosedEvent& e, int slot) {
    auto& cfg = ConfigDetail();
    for (const char* name : kProductionFields)
        events.SetField(QString::fromLatin1(name), daily[QString::fromLatin1(name)]);
    QString take = NzString(daily["Take"]);
    if (cfg.chkCaptureCamera(slot).Value() == 1) take += NzString(daily["Camera"]);
    events.SetField("Take", take);
    for (const char* name : {"Slate", "Production Date", "Scene Description"})
        events.SetField(QString::fromLatin1(name), daily[QString::fromLatin1(name)]);
    events.SetField("Comments",
                    fitField(events, "Comments",
                             reasonComment(cfg.chkCaptureComments(slot).Value() == 1, e, NzString(daily["Comment"]))));
    events.SetField("Audio Tracks", daily["Audio Tracks"]);
}

// Neither the production window nor the take: the row says so in its Lab Roll.
void productionNotFound(dao::Recordset& events, const ClosedEvent& e, int slot) {
    // [Production Date] is not in the list below and stays as AddNew left it. The comment is still
    // read from frmProdSingle, although this branch is taken only while that window is not marked
    // open.
    events.SetField("Lab Roll", "NOTFOUND");
    for (const char* name :
         {"Camera Roll", "Sound Roll", "Daily Roll", "Scene", "Take", "Slate", "Scene Description", "Audio Tracks"})
        events.SetField(QString::fromLatin1(name), QString());
    events.SetField("Comments", fitField(events, "Comments",
                                         reasonComment(ConfigDetail().chkCaptureComments(slot).Value() == 1, e,
                                                       frmProdSingle().txtField(10).Text())));
}

// The transaction of one captured event on the main workspace (its project and daily roll files).
class EventTransaction {
public:
    EventTransaction() = default;
    EventTransaction(const EventTransaction&) = delete;
    EventTransaction& operator=(const EventTransaction&) = delete;
    // Covers every way out that reaches neither Commit nor Rollback, such as an exception that
    // leaves StoreCapturedEvent.
    ~EventTransaction() {
        if (open_) SkipOnError([] { gwsMain.Rollback(); });
    }
    void Begin() {
        // Without a valid workspace open_ stays false, so Commit and Rollback do nothing and the
        // changes are made outside a transaction.
        if (!gwsMain.IsValid()) return;
        gwsMain.BeginTrans();
        open_ = true;
    }
    void Commit() {
        if (!open_) return;
        // open_ is cleared only after CommitTrans has returned. If it throws, the transaction
        // still counts as open and the caller's Rollback takes effect.
        gwsMain.CommitTrans();
        open_ = false;
    }
    // Undoes the event and shows the lists as stored again: the rows it added or took are gone.
    void Rollback(frmEvents& log) {
        if (!open_) return;
        // Cleared first, so the destructor does not roll back a second time. The steps below are
        // wrapped one by one, so that a failing one does not keep the next from being tried.
        open_ = false;
        SkipOnError([] { gwsMain.Rollback(); });
        SkipOnError([&] { ReopenPlaceholders(log); });
        SkipOnError([&] {
            log.RefreshEventList();
            if (log.Events().RecordCount() > 0) log.dbEvents.MoveLast();
        });
        SkipOnError([] {
            if (frmProduction* window = DailyRollWindow()) window->dbDaily.Sync();
        });
    }

private:
    bool open_ = false;
};

} // namespace

// The [Event ID] is read between AddNew and Update, because the tag is built from the number the
// new row has just received.
void AddPlaceholder(dao::Recordset& rs, const QString& vtRoll) {
    rs.AddNew();
    rs.SetField("VT Roll", vtRoll);
    rs.SetField("Tag", PlaceholderTag(rs["Event ID"].toLongLong()));
    rs.SetField("Comments", kPlaceholderComment);
    rs.Update();
}

void ReopenPlaceholders(frmEvents& log) {
    log.dbDummy.SetRecordset(gdbProject.OpenRecordset(kPlaceholders, dao::dbOpenDynaset));
}

// The project tag followed by the last four hex digits of the ID: 300 is 12C and gives "012C".
// Only four digits are kept, so 65836 (1012C) ends in "012C" as well, and IDs 65536 apart share a
// tag.
QString PlaceholderTag(qint64 eventId) {
    const QString hex = QString::number(eventId, 16).toUpper();
    return gsProjectTag + (QStringLiteral("0000") + hex).right(4);
}

// A row with just one of the two video time codes is a captured event, not a placeholder, unless
// its comment says "Dummy".
bool IsTagEvent(const dao::Recordset& rs) {
    if (NzString(rs[QStringLiteral("Comments")]).contains(QLatin1String("Dummy"))) return true;
    return rs[QStringLiteral("Video TC In")].isNull() && rs[QStringLiteral("Video TC Out")].isNull();
}

// Only the last two rows in tag order are examined. Each one that is a placeholder is renewed for
// the current VT roll, and each one that is absent or is no placeholder counts as missing and is
// added. A single placeholder is renewed, MovePrevious then reaches Bof, and one row is added to
// make two.
bool CheckForTagEvents(frmEvents& log) {
    const QString vtRoll = log.cmbVTRoll.Text();
    // Declared outside the try so that the handler can close it.
    dao::Recordset rs;
    try {
        rs = gdbProject.OpenRecordset(kPlaceholders, dao::dbOpenDynaset);
        int missing = 0;
        if (rs.Eof()) {
            missing = 2;
        } else {
            rs.MoveLast();
            const dao::Bookmark last = rs.GetBookmark();
            if (IsTagEvent(rs))
                renewPlaceholder(rs, vtRoll);
            else
                ++missing;
            // Back to the last row, so that MovePrevious starts from there whatever the renewal
            // did to the cursor.
            rs.SetBookmark(last);
            rs.MovePrevious();
            if (rs.Bof())
                ++missing;
            else if (IsTagEvent(rs))
                renewPlaceholder(rs, vtRoll);
            else
                ++missing;
        }
        for (int i = 0; i < missing; ++i)
            AddPlaceholder(rs, vtRoll);
        rs.Close();
        // The window's view exists once it has loaded; at its load there is nothing to refresh yet.
        if (log.dbDummy.Recordset().IsOpen()) ReopenPlaceholders(log);
        return true;
    } catch (const std::exception& error) {
        if (rs.IsOpen()) rs.Close();
        ReportError(QStringLiteral("Error making Tag events."), QString(), QString(), QString(), error);
        return false;
    }
}

bool CheckForTagEvents() {
    return CheckForTagEvents(CaptureEventLog());
}

QString LastPlaceholderTag(bool beforeLast) {
    try {
        // Moves happen on a clone, so the event log's own position among the placeholders is not
        // disturbed.
        dao::Recordset rs = CaptureEventLog().dbDummy.Recordset().Clone();
        if (rs.RecordCount() == 0) return QString();
        rs.MoveLast();
        // With a single row this step ends at Bof and the result is empty.
        if (beforeLast) rs.MovePrevious();
        return rs.Bof() ? QString() : NzString(rs["Tag"]);
    } catch (const std::exception&) {
        return QString();
    }
}

// The row decides success: if it cannot be written or committed, everything is undone and the
// function returns early. Trouble with the placeholder or the daily mark is only reported, and the
// event is kept.
void StoreCapturedEvent(ClosedEvent& e) {
    const int slot = giCurrentDevice;
    auto& cfg = ConfigDetail();
    frmEvents& log = CaptureEventLog();
    const QString vtRoll = log.cmbVTRoll.Text();
    const bool useTags = tagsFromPlaceholders();
    dao::Recordset& events = log.Events();
    dao::Recordset& dummies = log.dbDummy.Recordset();
    // Null while the production window is open, which therefore wins over the daily roll; in that
    // case no take is marked done either.
    dao::Recordset* daily = gaFormOpen[kFormProdSingle] || !log.bDailyEventFound ? nullptr : CaptureDailyRecordset();
    // CaptureWarn may replace the warning further down; a failed store puts this one back.
    const QString previousWarning = e.sCaptureWarning;
    // The row, the placeholder it used and the take marked done are one transaction: one commit per
    // event, and an event that cannot be stored leaves the project and the daily roll as they were.
    EventTransaction transaction;
    // Shared by a failed row and a failed commit. A warning the event already had is kept; "Event
    // not stored. " is used only when there was none.
    const auto notStored = [&](const std::exception& error) {
        transaction.Rollback(log);
        e.sCaptureWarning = previousWarning.isEmpty() ? QStringLiteral("Event not stored. ") : previousWarning;
        ReportError(kStoreError, QString(), QString(), QString(), error);
    };
    // Kept outside the try because it becomes gsLastEventNumber only after the commit.
    QString number;
    try {
        transaction.Begin();
        // The first placeholder's tag; without one the event is stored untagged (reported).
        QString tag;
        bool tagged = false;
        if (useTags) {
            // Leaves the cursor on the placeholder whose tag is used, which is the row deleted
            // further down.
            try {
                dummies.MoveFirst();
                tag = NzString(dummies["Tag"]);
                tagged = true;
            } catch (const std::exception& error) {
                ReportError(kStoreError, QString(), QString(), QString(), error);
            }
            // When the configuration expects the database tag in the video user bits, the bits
            // latched at the In point must equal the tag. A mismatch only warns and the event
            // still gets its placeholder's tag. This has to come before the production data,
            // because reasonComment copies the warning into the row.
            if (FirstRecordString(gdbProject, "Configuration", "Video UB") == QLatin1String("Database Logical Tag") &&
                tag != gsInVideoUserBits)
                CaptureWarn(e, QStringLiteral("Database Tag Problem in event "),
                            QStringLiteral("Database tag received") + gsInVideoUserBits +
                                QStringLiteral(" not equal Event tag. "));
        }
        events.AddNew();
        if (tagged) events.SetField("Tag", tag);
        // A failed event leaves gsLastEventNumber alone, so the next one is given the same number.
        number = IncrementName(gsLastEventNumber, 10);
        // A WILD event has no film codes and an MOS event no audio codes, whatever the
        // configuration ticks.
        const bool kk = cfg.chkCaptureKK(slot).Value() == 1 && !e.bWILD;
        const bool ink = cfg.chkCaptureInk(slot).Value() == 1 && !e.bWILD;
        const bool audio = cfg.chkCaptureAudio(slot).Value() == 1 && !e.bMOS;
        setIf(events, true,
              {{"Event Number", number.toLongLong()},
               {"VT Roll", vtRoll},
               {"Video TC In", gsInVideoTC},
               {"Video TC Drop", gbVideoDropFrame},
               {"Video TC Out", e.sOutVideoTC},
               {"Video UB In", gsInVideoUserBits},
               {"Video Duration", FramesToTimeCode(e.lVideoDuration, giVideoFrameRate, gbVideoDropFrame)},
               {"Video Frames", e.lVideoDuration}});
        // [Perf Out] is read from the live gsKKPerf, as ClosedEvent carries no perf; the same
        // holds for the ink perf. The row therefore shows the perf at the time of storing.
        setIf(events, kk,
              {{"KeyKode In Prefix", gsInKKPrefix},
               {"KeyKode In", gsInKeyKode},
               {"Perf In", gsKKPerfAtIn},
               {"KeyKode Out Prefix", e.sOutKKPrefix},
               {"KeyKode out", e.sOutKeyKode},
               {"Perf Out", gsKKPerf}});
        setIf(events, ink,
              {{"Ink Prefix In", PadInkPrefix(gsInInkPrefix)},
               {"Ink In", gsInInk},
               {"Ink Perf In", gsInkPerfAtIn},
               {"Ink Prefix Out", PadInkPrefix(e.sOutInkPrefix)},
               {"Ink out", e.sOutInk},
               {"Ink Perf Out", gsInkPerf}});
        setIf(events, audio,
              {{"audio tc In", gsInAudioTC},
               {"audio tc out", e.sOutAudioTC},
               {"Audio TC Drop", gbAudioDropFrame},
               {"Audio UB In", gsInAudioUserBits}});
        setIf(events, !e.bWILD,
              {{"Pulldown In", "AA"},
               {"Pulldown Out", "AA"},
               {"ABS Frames In", glInAbsFrame},
               {"ABS Frames Out", e.lAbsOut},
               {"Footage", e.sFootageText.right(8)}});
        // The first device takes rate and gauge from the configuration window; the others get a
        // rate from the video standard, and their gauge is left unset.
        if (slot == 0) {
            events.SetField("Film Rate", cfg.cmbFilmRate.Text());
            events.SetField("Film Gauge", cfg.cmbFilmGauge.Text());
        } else {
            events.SetField("Film Rate", glimmercastFilmRate());
        }
        if (frmMDI().mnuToolsDbgComm.Enabled())
            AddToDebugBuffer(gsOutStatus + QStringLiteral("--> Video: ") + e.sOutVideoTC + QStringLiteral("  Audio: ") +
                             e.sOutAudioTC + QStringLiteral("  KK: ") + e.sOutKKPrefix + ' ' + e.sOutKeyKode +
                             QStringLiteral("  Ink: ") + e.sOutInkPrefix + ' ' + e.sOutInk);
        // The open production window comes first, then the daily roll if it stands on a row, and
        // otherwise the row is marked NOTFOUND.
        if (gaFormOpen[kFormProdSingle])
            productionFromWindow(events, e, slot);
        else if (daily && !daily->Eof() && !daily->Bof())
            productionFromDaily(events, *daily, e, slot);
        else
            productionNotFound(events, e, slot);
        // The colour decision of the window while it is open (an empty field stored as its neutral value).
        const std::array<QString, 10> cdl = gaFormOpen[kFormCDL] ? frmCDL().Texts() : std::array<QString, 10>{};
        // The field names are counted from 1 and the texts from 0. An empty field of the open
        // window becomes "0.0" where CDLNegatives holds and "1.0" elsewhere; with the window
        // closed all ten are stored empty, which keeps "no decision" apart from a neutral one.
        for (int i = 1; i <= 10; ++i) {
            QString text = cdl[size_t(i - 1)];
            if (gaFormOpen[kFormCDL] && text.isEmpty())
                text = CDLNegatives(i) ? QStringLiteral("0.0") : QStringLiteral("1.0");
            events.SetField(QLatin1String(kCDLFieldNames[size_t(i)]), text);
        }
        events.Update();
    } catch (const std::exception& error) {
        // The half-filled new row is dropped before the rollback reopens and refreshes the lists.
        CancelEdit(events);
        notStored(error);
        return;
    }
    if (useTags) {
        try {
            // Deleting one and adding one keeps the number of placeholders level. When there was
            // none to use, nothing is deleted but one is still added.
            if (!dummies.Eof() && !dummies.Bof()) dummies.Delete();
            AddPlaceholder(dummies, vtRoll);
        } catch (const std::exception& error) {
            ReportError(kStoreError, QString(), QString(), QString(), error);
        }
    }
    if (daily) {
        try {
            daily->Edit();
            daily->SetField("Done", true);
            daily->Update();
        } catch (const std::exception& error) {
            ReportError(kStoreError, QString(), QString(), QString(), error);
        }
    }
    try {
        transaction.Commit();
    } catch (const std::exception& error) {
        // A failed commit is handled like a failed row, so number, take and window fields stay as
        // they were.
        notStored(error);
        return;
    }
    gsLastEventNumber = number;
    SkipOnError([&] {
        log.dbEvents.Sync();
        log.dbEvents.MoveLast();
    });
    if (useTags) SkipOnError([&] { log.dbDummy.Sync(); });
    // The take is done; the daily window does not send it to the unit again for this change.
    if (daily)
        if (frmProduction* window = DailyRollWindow()) window->SkipNextReposition = true;
    // With a daily file the next take comes from the roll, so the take and comment in the
    // production window are not touched.
    if (!gsDailyFile.isEmpty()) {
        if (log.bDailyEventFound) MoveToNextDailyRecord();
        return;
    }
    ProductionMetaData& prod = frmProdSingle();
    if (cfg.chkAutoIncTake(slot).Value() == 1) prod.txtField(6).SetText(IncrementName(prod.txtField(6).Text(), 4));
    // Read after the increment, so the character window shows the coming take, not the one just
    // stored.
    QString take = prod.txtField(6).Text();
    if (cfg.chkCaptureCamera(slot).Value() == 1) take += prod.txtField(11).Text();
    SetCharWindowText(10, take);
    if (cfg.chkClearComments(slot).Value() == 1) prod.txtField(10).SetText(QString());
}

} // namespace strovel
