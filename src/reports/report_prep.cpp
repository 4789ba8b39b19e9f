/*
 * Builds the scratch database that a report prints from and fills its row table.
 * ScratchProjectSteps hands back closures instead of running them, so the caller can wrap each one
 * in its own error handling and stop between any two. FillTempReport then reads the chosen events
 * into memory, works out the total of each roll group, and only after that writes to the table.
 */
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

// The closures copy `path` but hold `scratch` by reference, so the caller's Database must outlive
// the vector. The order matters: a make-table query cannot create a table that already exists, so
// each master table is dropped first, and the query brings no index with it, so the primary key is
// appended afterwards.
std::vector<std::function<void()>> ScratchProjectSteps(const QString& path, dao::Database& scratch) {
    const auto primaryKey = [](const QString& field) {
        return dao::Index{QStringLiteral("PrimaryKey"), {field}, true, true};
    };
    return {
        [path, &scratch] {
            // A scratch project of an earlier run of the dialog is let go before its file is replaced.
            if (scratch.IsOpen()) scratch.Close();
            // A missing file is no error; one that is there but cannot be deleted stops the run
            // before the copy.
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
    // The rate must match the codes that `code` returns: stored codes count at the project's frame
    // rate, converted ones at the output rate.
    const int16_t rate = hd ? giVideoFrameRate : giVideoTCRate;
    const auto code = [&](const QString& field) {
        const QString stored = NzString(events[field]);
        return hd ? stored : ConvertToOutputRate(stored);
    };
    const QString eventId = QStringLiteral("Event ID"), vtRoll = QStringLiteral("VT Roll"),
                  drop = QStringLiteral("Video TC Drop");
    // Needs at least one row, because the drop flag of all totals is read from the first one.
    // RunReport returns before this call when there are no events.
    events.MoveFirst();
    const bool firstDrop = events[drop].toBool();

    // First pass: the rows with their converted codes, and the roll groups (runs of rows with the same VT
    // roll) with their frame sums. Each code is converted once, so each A-frame message shows once.
    struct Row {
        QVariant id;
        QString in, out, duration;
        // Index into `sums`, and later into `totals`.
        size_t group;
    };
    std::vector<Row> rows;
    std::vector<FrameCount> sums;
    QString previous;
    for (; !events.Eof(); events.MoveNext()) {
        const QString roll = NzString(events[vtRoll]);
        // The empty test opens a group for the first row even when its roll is blank and so equals
        // `previous`. Rolls A, A, B, A give groups 0, 0, 1, 2: a roll that comes back starts a new
        // total.
        if (sums.empty() || roll != previous) {
            sums.push_back(0);
            previous = roll;
        }
        if (IsTagEvent(events)) continue;
        Row row{events[eventId], code(QStringLiteral("Video TC In")), code(QStringLiteral("Video TC Out")),
                code(QStringLiteral("Video Duration")), sums.size() - 1};
        // Each duration is counted with its own row's drop flag; only the formatted total uses the
        // first row's.
        sums.back() += TimeCodeToFrames(row.duration, rate, events[drop].toBool());
        rows.push_back(std::move(row));
    }
    QStringList totals;
    for (FrameCount sum : sums) {
        const QString total = FramesToTimeCode(sum, rate, firstDrop);
        totals << (total.trimmed().isEmpty() ? QStringLiteral("00:00:00:00") : total);
    }

    // Second pass: every row with its roll's total and the video standard, in one transaction.
    const QString fields[] = {eventId,
                              QStringLiteral("Converted Video TC In"),
                              QStringLiteral("Converted Video TC Out"),
                              QStringLiteral("Converted Video Duration"),
                              QStringLiteral("Total Reel Time"),
                              QStringLiteral("Video Mode")};
    // The rows wait until now because a group's total is known only after its last event. The
    // transaction keeps a failure halfway from leaving part of the rows.
    gwsMain.BeginTrans();
    try {
        for (const Row& row : rows) {
            tempReport.AddNew();
            tempReport.SetField(fields[0], row.id);
            tempReport.SetField(fields[1], row.in);
            tempReport.SetField(fields[2], row.out);
            tempReport.SetField(fields[3], row.duration);
            tempReport.SetField(fields[4], totals[qsizetype(row.group)]);
            tempReport.SetField(fields[5], videoStandard);
            tempReport.Update();
        }
        gwsMain.CommitTrans();
    } catch (...) {
        // A failing rollback is swallowed so that the caller gets the error that caused it.
        SkipOnError([] { gwsMain.Rollback(); });
        throw;
    }
}

} // namespace strovel
