#include "reports/report_prep.h"

#include "capture/capture_engine.h"
#include "configuration/config_globals.h"
#include "database/dbfiles.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "foundation/timecode.h"
#include "platform/error.h"
#include "reports/export_format.h"
#include "shell/shell_steps.h"

#include <QFile>

namespace strovel {

std::vector<std::function<void()>> ScratchProjectSteps(const QString& path, dao::Database& scratch) {
    const auto primaryKey = [](const QString& field) {
        return dao::Index{QStringLiteral("PrimaryKey"), {field}, true, true};
    };
    return {
        [path, &scratch] {
            // A scratch project of an earlier run of the dialog is let go before its file is replaced.
            if (scratch.IsOpen()) scratch.Close();
            if (QFile::exists(path) && !QFile::remove(path))
                throw StrovelError(75, QStringLiteral("Path/File access error: cannot delete ") + path,
                                   QStringLiteral("frmReports"));
            CopyDatabaseFile(gsMasterProjectPath, path, QStringLiteral("btnOK_Click"));
        },
        [path, &scratch] { scratch = gwsMain.OpenDatabase(path); },
        [&scratch] { scratch.Execute(QStringLiteral("DELETE * FROM [TEMP_REPORT]"), {}, dao::dbFailOnError); },
        [&scratch] { scratch.Execute(QStringLiteral("DROP TABLE [Events];")); },
        [path] { gdbProject.Execute(QStringLiteral("SELECT Events.* INTO Events IN ? FROM Events;"), {path}); },
        [&scratch, primaryKey] { scratch.AppendIndex(QStringLiteral("Events"), primaryKey(QStringLiteral("Event ID"))); },
        [&scratch] { scratch.Execute(QStringLiteral("DROP TABLE [VT Rolls];")); },
        [path] {
            gdbProject.Execute(QStringLiteral("SELECT [VT Rolls].* INTO [VT Rolls] IN ? FROM [VT Rolls];"), {path});
        },
        [&scratch, primaryKey] { scratch.AppendIndex(QStringLiteral("VT Rolls"), primaryKey(QStringLiteral("VT Roll"))); },
    };
}

void FillTempReport(dao::Recordset& events, dao::Recordset& tempReport, bool hd, const QString& videoStandard) {
    const int16_t rate = hd ? giVideoFrameRate : giVideoTCRate;
    const auto code = [&](const QString& field) {
        const QString stored = NzString(events[field]);
        return hd ? stored : ConvertToOutputRate(stored);
    };
    const QString eventId = QStringLiteral("Event ID"), vtRoll = QStringLiteral("VT Roll"),
                  drop = QStringLiteral("Video TC Drop");
    events.MoveFirst();
    const bool firstDrop = events[drop].toBool();

    // Roll groups: runs of rows with the same VT roll; each keeps its frame sum and the rows written before it.
    std::vector<FrameCount> sums;
    std::vector<long> starts;
    long written = 0;
    QString previous;
    gwsMain.BeginTrans();
    try {
        for (; !events.Eof(); events.MoveNext()) {
            const QString roll = NzString(events[vtRoll]);
            if (sums.empty() || roll != previous) {
                sums.push_back(0);
                starts.push_back(written);
                previous = roll;
            }
            if (IsTagEvent(events)) continue;
            const QString duration = code(QStringLiteral("Video Duration"));
            tempReport.AddNew();
            tempReport.SetField(eventId, events[eventId]);
            tempReport.SetField(QStringLiteral("Converted Video TC In"), code(QStringLiteral("Video TC In")));
            tempReport.SetField(QStringLiteral("Converted Video TC Out"), code(QStringLiteral("Video TC Out")));
            tempReport.SetField(QStringLiteral("Converted Video Duration"), duration);
            tempReport.Update();
            sums.back() += TimeCodeToFrames(duration, rate, events[drop].toBool());
            ++written;
        }
        QStringList totals;
        for (FrameCount sum : sums)
            totals << FramesToTimeCode(sum, rate, firstDrop);
        if (written > 0) tempReport.MoveFirst();
        size_t group = 0;
        for (long row = 0; written > 0 && !tempReport.Eof(); tempReport.MoveNext(), ++row) {
            while (group + 1 < starts.size() && row >= starts[group + 1])
                ++group;
            const QString total = totals.value(qsizetype(group));
            tempReport.Edit();
            tempReport.SetField(QStringLiteral("Total Reel Time"),
                                total.trimmed().isEmpty() ? QStringLiteral("00:00:00:00") : total);
            tempReport.SetField(QStringLiteral("Video Mode"), videoStandard);
            tempReport.Update();
        }
        gwsMain.CommitTrans();
    } catch (...) {
        SkipOnError([] { gwsMain.Rollback(); });
        throw;
    }
}

} // namespace strovel
