#include "capture/capture_store.h"
#include "capture/capture_engine.h"
#include "capture/capture_state.h"

#include "configuration/config_globals.h"
#include "configuration/frmconfigdetail.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "devicelink/message_builders.h"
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
#include "production/prod_metadata.h"
#include "shell/project_state.h"

#include <QDate>
#include <QLocale>

namespace strovel {

namespace {

const QString kPlaceholders = QStringLiteral("SELECT * FROM [Dummy Events] ORDER BY [Tag]");
const QString kPlaceholderComment = QStringLiteral("Dummy Placeholder");

// The project tag followed by the last four upper-case hexadecimal digits of the row's [Event ID].
QString placeholderTag(const dao::Recordset& rs) {
    const QString hex = QString::number(rs["Event ID"].toLongLong(), 16).toUpper();
    return gsProjectTag + (QStringLiteral("0000") + hex).right(4);
}

void addPlaceholder(dao::Recordset& rs, const QString& vtRoll) {
    rs.AddNew();
    rs.SetField("VT Roll", vtRoll);
    rs.SetField("Tag", placeholderTag(rs));
    rs.SetField("Comments", kPlaceholderComment);
    rs.Update();
}

void renewPlaceholder(dao::Recordset& rs, const QString& vtRoll) {
    rs.Edit();
    rs.SetField("VT Roll", vtRoll);
    rs.SetField("Tag", placeholderTag(rs));
    rs.Update();
}

bool tagsFromPlaceholders() {
    const int id = gaHardwareID[giCurrentDevice];
    return id != 4096 && !(id == 0x4100 && gbProdMetaData);
}

// A text cut to its field's defined size (a memo is not cut).
QString fitField(const dao::Recordset& rs, const QString& name, const QString& text) {
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const dao::Field f = rs.FieldInfo(i);
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return f.Type == dao::dbText && f.Size > 0 ? text.left(f.Size) : text;
    }
    return text;
}

void setIf(dao::Recordset& rs, bool condition, std::initializer_list<std::pair<const char*, QVariant>> fields) {
    if (!condition) return;
    for (const auto& [name, value] : fields)
        rs.SetField(QString::fromLatin1(name), value);
}

} // namespace

DailyMarks CurrentDailyMarks() {
    return gfnCurrentDailyMarks ? gfnCurrentDailyMarks() : DailyMarks{};
}

bool IsTagEvent(const dao::Recordset& rs) {
    if (NzString(rs["Comments"]).contains(QLatin1String("Dummy"))) return true;
    return rs["Video TC In"].isNull() && rs["Video TC Out"].isNull();
}

bool CheckForTagEvents() {
    const QString vtRoll = CaptureLog().vtRoll;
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
            addPlaceholder(rs, vtRoll);
        rs.Close();
        return true;
    } catch (const std::exception& error) {
        if (rs.IsOpen()) rs.Close();
        ReportError(QStringLiteral("Error making Tag events."), QString(), QString(), QString(), error);
        return false;
    }
}

QString LastPlaceholderTag(bool beforeLast) {
    try {
        dao::Recordset rs = gdbProject.OpenRecordset(kPlaceholders, dao::dbOpenSnapshot);
        if (rs.Eof()) return QString();
        rs.MoveLast();
        if (beforeLast) rs.MovePrevious();
        return rs.Bof() ? QString() : NzString(rs["Tag"]);
    } catch (const std::exception&) {
        return QString();
    }
}

void StoreCapturedEvent(ClosedEvent& e) {
    const int slot = giCurrentDevice;
    auto& cfg = ConfigDetail();
    CaptureLogView& log = CaptureLog();
    const bool prodOpen = gaFormOpen[kFormProdSingle];
    ProductionMetaData& prod = frmProdSingle();
    const QString lastNumber = gsLastEventNumber;
    const bool useTags = tagsFromPlaceholders();
    dao::Recordset events, dummies;
    try {
        QString tag;
        if (useTags) {
            dummies = gdbProject.OpenRecordset(kPlaceholders, dao::dbOpenDynaset);
            if (!dummies.Eof()) tag = NzString(dummies["Tag"]);
            const QString videoUB =
                NzString(gdbProject.OpenRecordset("Configuration", dao::dbOpenSnapshot).Eof()
                             ? QVariant()
                             : gdbProject.OpenRecordset("Configuration", dao::dbOpenSnapshot)["Video UB"]);
            if (videoUB == QLatin1String("Database Logical Tag") && tag != gsInVideoUserBits)
                CaptureWarn(e, QStringLiteral("Database Tag Problem in event "),
                            QStringLiteral("Database tag received") + gsInVideoUserBits +
                                QStringLiteral(" not equal Event tag. "));
        }
        events = gdbProject.OpenRecordset("Events", dao::dbOpenTable);
        events.AddNew();
        if (useTags && !tag.isEmpty()) events.SetField("Tag", tag);
        const QString number = IncrementName(gsLastEventNumber, 10);
        const bool kk = cfg.chkCaptureKK(slot).Value() == 1 && !e.bWILD;
        const bool ink = cfg.chkCaptureInk(slot).Value() == 1 && !e.bWILD;
        const bool audio = cfg.chkCaptureAudio(slot).Value() == 1 && !e.bMOS;
        setIf(events, true,
              {{"Event Number", number.toLongLong()},
               {"VT Roll", log.vtRoll},
               {"Video TC In", gsInVideoTC},
               {"Video TC Drop", gbVideoDropFrame},
               {"Video TC Out", e.sOutVideoTC},
               {"Video UB In", gsInVideoUserBits},
               {"Video Duration", FramesToTimeCode(e.lVideoDuration, giVideoFrameRate, gbVideoDropFrame)},
               {"Video Frames", e.lVideoDuration}});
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
        if (slot == 0) {
            events.SetField("Film Rate", cfg.cmbFilmRate.Text());
            events.SetField("Film Gauge", cfg.cmbFilmGauge.Text());
        } else {
            QString id = QStringLiteral("FR2424P");
            if (gbVideo1080p24 || giVideoFrameRate == 24)
                id = QStringLiteral("FR2424P");
            else if (gbVideo720p60)
                id = QStringLiteral("FR3060P");
            else if (giVideoFrameRate == 30)
                id = QStringLiteral("FR3060I");
            else if (giVideoFrameRate == 25)
                id = QStringLiteral("FR2550I");
            events.SetField("Film Rate",
                            LookupString(gdbSystem, "Film Rate", "Film Rate ID", "Description", id).trimmed());
        }
        // Production data: the production window, else the production fields' comment only.
        const bool reason = cfg.chkCaptureComments(slot).Value() == 1;
        const QString comment = prod.txtField(10).Text();
        const QString comments = reason ? e.sCaptureWarning + gsInStatus + QStringLiteral(", ") + gsOutStatus +
                                              QStringLiteral(", ") + comment
                                        : comment;
        if (prodOpen) {
            const char* names[] = {"Lab Roll", "Camera Roll", "Sound Roll", "Daily Roll", "Scene"};
            for (int i = 0; i < 5; ++i)
                events.SetField(QString::fromLatin1(names[i]), fitField(events, names[i], prod.txtField(i + 1).Text()));
            QString take = prod.txtField(6).Text();
            if (cfg.chkCaptureCamera(slot).Value() == 1) take = (take + prod.txtField(11).Text()).left(4);
            events.SetField("Take", take);
            events.SetField("Slate", fitField(events, "Slate", prod.txtField(7).Text()));
            QDate date = QLocale::system().toDate(prod.txtField(8).Text(), QLocale::ShortFormat);
            if (!date.isValid()) {
                date = QDate::currentDate().addDays(-1);
                prod.txtField(8).SetText(QLocale::system().toString(date, QLocale::ShortFormat));
            }
            events.SetField("Production Date", QDateTime(date, QTime()));
            events.SetField("Scene Description", fitField(events, "Scene Description", prod.txtField(9).Text()));
            QString tracks;
            for (int t = 1; t <= 4; ++t)
                if (prod.chkATrack(t).Value() == 1) tracks += QString::number(t);
            events.SetField("Audio Tracks", tracks);
            if (gaHardwareID[slot] == 0x4100 && gbProdMetaData) events.SetField("Tag", prod.LastEventTag);
        } else {
            events.SetField("Lab Roll", "NOTFOUND");
            for (const char* name : {"Camera Roll", "Sound Roll", "Daily Roll", "Scene", "Take", "Slate",
                                     "Scene Description", "Audio Tracks"})
                events.SetField(QString::fromLatin1(name), QString());
        }
        events.SetField("Comments", fitField(events, "Comments", comments));
        for (const char* name : {"Red Slope", "Green Slope", "Blue Slope", "Red Offset", "Green Offset", "Blue Offset",
                                 "Red Power", "Green Power", "Blue Power", "Saturation"})
            events.SetField(QString::fromLatin1(name), QString());
        events.Update();
        gsLastEventNumber = number;
    } catch (const std::exception& error) {
        // Nothing of the event is kept: the number, the placeholders and the Take stay as they were.
        if (events.IsOpen() && events.EditMode() != 0) events.CancelUpdate();
        gsLastEventNumber = lastNumber;
        e.sCaptureWarning = QStringLiteral("Event not stored. ");
        ReportError(QStringLiteral("Error Capturing event Out Point."), QString(), QString(), QString(), error);
        return;
    }
    if (log.refreshGrid) log.refreshGrid();
    try {
        if (useTags && !dummies.Eof()) {
            dummies.Delete();
            addPlaceholder(dummies, log.vtRoll);
        } else if (useTags) {
            addPlaceholder(dummies, log.vtRoll);
        }
    } catch (const std::exception& error) {
        ReportError(QStringLiteral("Error Capturing event Out Point."), QString(), QString(), QString(), error);
    }
    if (gsDailyFile.isEmpty()) {
        if (cfg.chkAutoIncTake(slot).Value() == 1) prod.txtField(6).SetText(IncrementName(prod.txtField(6).Text(), 4));
        QString take = prod.txtField(6).Text();
        if (cfg.chkCaptureCamera(slot).Value() == 1) take += prod.txtField(11).Text();
        SetCharWindowText(10, take);
        if (cfg.chkClearComments(slot).Value() == 1) prod.txtField(10).SetText(QString());
    }
}

} // namespace strovel
