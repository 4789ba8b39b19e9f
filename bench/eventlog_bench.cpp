// The event log over a 100,000-event project with 20 VT rolls, in an offscreen view: the first screen
// for all rolls and for one roll, any screen of 40 rows by 43 columns, a save and an appended row, a
// re-sort, and renumbering, cleaning and comment removal of a 10,000-event roll.

#include <memory>
#include <random>

#include "bench_support.h"
#include "database/dbfiles.h"
#include "devicelink/link_state.h"
#include "events/frmcleanlist.h"
#include "events/frmeventdetail.h"
#include "events/frmevents.h"
#include "foundation/formposition.h"
#include "foundation/settings.h"
#include "platform/controls/controls.h"
#include "shell/project_state.h"
#include "users/users.h"

using namespace strovel;

namespace {

// Builds one large project on first use and times the event log window's work on it. A benchmark
// gets the project from TheProject, calls Open for a fresh log on the chosen roll entry, drives
// that log, and in most cases reads cells through ReadScreen so that fetching them is timed too.
// The project lives until the process ends and edits are not undone, so rows added to roll 1 by
// one benchmark are still there for those registered after it.
constexpr int kEvents = 100000;
constexpr int kRolls = 20;
constexpr int kBigRoll = 10000; // roll 1 holds this many; the others share the rest
constexpr int kScreenRows = 40;

// Pads to eight characters with leading spaces: roll 1 becomes four spaces and VT01. Queries
// compare the whole text, so roll names used here have to come from this function.
QString RollName(int roll) {
    return QString("VT%1").arg(roll, 2, 10, QChar('0')).rightJustified(8, ' ');
}

// Answers the event editor with OK, and the other prompts at once.
class Answers : public bench::Answers {
public:
    int showModal(ModalWindow& window) override {
        if (controls::Form* form = controls::FormOfModalWindow(window)) {
            // The cast picks out the event editor; a form of another type is just hidden. OK is
            // clicked before hiding, so the editor's own handler runs first.
            if (auto* editor = dynamic_cast<frmEventDetail*>(form)) editor->btnOK.UserClick();
            form->Hide();
        }
        return vbOK;
    }
};

struct Project : bench::ProjectFiles<Answers> {
    Project() {
        gsUserID = gsProjectOwner = "BENCH";
        glPermission = giPERM_EDIT_EVENTS;
        gaHardwareID = {0x100, 0x200};
        // One transaction spans all the inserts, which spares a commit for each of the 100,000
        // events.
        gwsMain.BeginTrans();
        // The master file's own roll would be the first entry: the rolls here are the only ones.
        gdbProject.Execute("DELETE FROM [VT Rolls]");
        for (int roll = 1; roll <= kRolls; ++roll)
            gdbProject.Execute("INSERT INTO [VT Rolls] ([VT Roll]) VALUES (?)", {RollName(roll)});
        for (const char* tag : {"1A2B0001", "1A2B0002"})
            gdbProject.Execute("INSERT INTO [Dummy Events] ([Tag]) VALUES (?)", {QString(tag)});
        for (int i = 0; i < kEvents; ++i) {
            // Events 0 to 9,999 go to roll 1; later ones are dealt in turn over rolls 2 to 20,
            // about 4,737 each. Event 10,000 gives 10,000 % 19 = 6, so roll 8.
            const int roll = i < kBigRoll ? 1 : 2 + (i % (kRolls - 1));
            // Events start ten seconds apart at 30 frames per second: event 7 is at frame 2,100,
            // or 00:01:10:00. The hours wrap at 24, so event 8,640 starts at 00:00:00:00 again and
            // roll 1 holds repeated codes.
            const int frames = i * 300;
            const QString in = QString("%1:%2:%3:00")
                                   .arg(frames / 108000 % 24, 2, 10, QChar('0'))
                                   .arg(frames / 1800 % 60, 2, 10, QChar('0'))
                                   .arg(frames / 30 % 60, 2, 10, QChar('0'));
            // Event numbers restart after 29,999 but stay unique within a roll: events 10,000 and
            // 40,000 share a number yet fall in rolls 8 and 7. In and out codes are equal, so
            // events have no length on video.
            gdbProject.Execute(
                "INSERT INTO [Events] ([Event Number], [VT Roll], [Video TC In], [Video TC Out], [Video TC Drop], "
                "[Scene], [Take], [Comments], [Film Rate], [Film Gauge], [KeyKode In Prefix], [KeyKode In], "
                "[KeyKode Out Prefix], [KeyKode out], [ABS Frames In], [ABS Frames Out], [Tag]) "
                "VALUES (?, ?, ?, ?, 0, ?, '1', 'note', '24 frames per second (60i)', '35 mm 4 perf', 'KU123456', "
                "'0100+00', 'KU123456', '0110+00', ?, ?, ?)",
                {i % 30000, RollName(roll), in, in, QString::number(i % 97), i, i + 200, QString("T%1").arg(i)});
        }
        gwsMain.CommitTrans();
        WriteIni(gsDESKTOP_SECTION, "EventSortOrderColumn", "1", gsUserIniFile);
    }

    // Opens the log on the roll entry (0 all rolls) with an offscreen view of its grid.
    frmEvents& Open(int rollEntry) {
        // The view shows the old window's grid, so it goes before that window is unloaded. A log
        // reference from an earlier call must not be used after this.
        view.reset();
        UnloadEventLogWindow();
        // Stored before the window is opened, since this is how the roll entry is handed to the
        // new log.
        gdbProject.Execute("UPDATE [General] SET [Last VTRoll] = ?", {rollEntry});
        frmEvents& log = OpenEventLogWindow();
        ShowLog(log);
        return log;
    }
};

Project& TheProject() {
    static Project project;
    return project;
}

// Reads one screen of cells the way the view paints them.
int64_t ReadScreen(frmEvents& log, int firstRow) {
    int64_t characters = 0;
    // Near the end fewer rows are left: starting at row 99,980 of 100,000 reads 20. An empty list
    // reads none and returns 0.
    const int rows = std::min(kScreenRows, log.tdgEvents.RowCount() - firstRow);
    for (int r = firstRow; r < firstRow + rows; ++r)
        for (int c = 0; c < log.tdgEvents.ColumnCount(); ++c)
            characters += log.tdgEvents.CellText(r, c).size();
    return characters;
}

void BM_FirstScreen(benchmark::State& state) {
    Project& project = TheProject();
    for (auto _ : state) {
        // Opening is inside the timed loop, so unloading the previous window counts as well.
        frmEvents& log = project.Open(int(state.range(0)));
        benchmark::DoNotOptimize(ReadScreen(log, 0));
    }
}
BENCHMARK(BM_FirstScreen)->Arg(0)->Arg(1)->ArgName("roll")->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AnyScreen(benchmark::State& state) {
    Project& project = TheProject();
    frmEvents& log = project.Open(0);
    std::mt19937 random(7);
    for (auto _ : state) {
        // The fixed seed repeats the same positions in each run. The lower bound of 1 avoids a
        // modulo by zero when the list has 40 rows or fewer.
        const int first = int(random() % uint32_t(std::max(log.tdgEvents.RowCount() - kScreenRows, 1)));
        benchmark::DoNotOptimize(ReadScreen(log, first));
    }
}
BENCHMARK(BM_AnyScreen)->Unit(benchmark::kMillisecond);

void BM_SaveEvent(benchmark::State& state) {
    Project& project = TheProject();
    frmEvents& log = project.Open(1);
    for (auto _ : state) {
        log.AddEvent();
        // Without a current row, a negative index becomes 0 and the top screen is read.
        benchmark::DoNotOptimize(ReadScreen(log, std::max(log.tdgEvents.Row(), 0)));
    }
}
BENCHMARK(BM_SaveEvent)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_AppendedRow(benchmark::State& state) {
    Project& project = TheProject();
    frmEvents& log = project.Open(1);
    // Starts above the fill's highest number, 29,999, so the added rows, from 50,001 on, do not
    // repeat one of its numbers.
    int number = 50000;
    for (auto _ : state) {
        dao::Recordset& rs = log.Events();
        rs.AddNew();
        rs.SetField("Event Number", ++number);
        rs.SetField("VT Roll", RollName(1));
        rs.SetField("Video TC In", "10:00:00:00");
        rs.Update();
        // The row was written through the recordset, so the data control is synchronised before it
        // is moved to the new row's bookmark.
        log.dbEvents.Sync();
        log.dbEvents.SetBookmark(rs.LastModified());
        benchmark::DoNotOptimize(ReadScreen(log, std::max(log.tdgEvents.Row(), 0)));
    }
}
BENCHMARK(BM_AppendedRow)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Resort(benchmark::State& state) {
    Project& project = TheProject();
    frmEvents& log = project.Open(0);
    int16_t column = 0;
    for (auto _ : state) {
        log.iEventOrderColumn = column;
        // Alternates between columns 0 and 4, so each pass after the first asks for a different
        // order from the one before.
        column = int16_t(column == 0 ? 4 : 0);
        log.RefreshEventList();
        benchmark::DoNotOptimize(ReadScreen(log, 0));
    }
}
BENCHMARK(BM_Resort)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_RenumberRoll(benchmark::State& state) {
    Project& project = TheProject();
    frmEvents& log = project.Open(1);
    for (auto _ : state)
        log.RenumberEvents(); // the input box answers its default, 1
}
BENCHMARK(BM_RenumberRoll)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CleanRoll(benchmark::State& state) {
    Project& project = TheProject();
    frmEvents& log = project.Open(1);
    frmCleanList options(log);
    options.chkGaps.SetValue(controls::vbChecked);
    options.chkOverlaps.SetValue(controls::vbChecked);
    for (auto _ : state) {
        state.PauseTiming();
        // Undoes the previous pass by making each event zero length again, which leaves ten-second
        // gaps between neighbours. The statement bypasses the log, hence the refresh; both are
        // kept out of the timing.
        gdbProject.Execute("UPDATE [Events] SET [Video TC Out] = [Video TC In] WHERE [VT Roll] = ?", {RollName(1)});
        log.RefreshEventList();
        state.ResumeTiming();
        log.SetCleanListDialog(&options);
        log.CleanList();
        // The dialog is a local object, so the log's pointer to it is cleared before it goes out
        // of scope.
        log.SetCleanListDialog(nullptr);
    }
}
BENCHMARK(BM_CleanRoll)->Unit(benchmark::kMillisecond)->Iterations(2);

// The notes are not put back between passes, so the second pass works on what the first one left.
void BM_RemoveComments(benchmark::State& state) {
    Project& project = TheProject();
    frmEvents& log = project.Open(1);
    for (auto _ : state)
        log.RemoveComments();
}
BENCHMARK(BM_RemoveComments)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
