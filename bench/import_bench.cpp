// The daily-roll import of a 10,000-line tab-delimited list with every field mapped, and of a 10,000-line
// Deva log, into the Daily Roll window's list with its grid shown offscreen: (a) into an empty roll, (b) into a
// roll that holds 10,000 rows already. Reading and splitting the file is timed with the writing. Goal: each
// under 1 s, and (b) within 1.25 times (a).

#include <QFile>
#include <memory>

#include "bench_support.h"
#include "database/dbfiles.h"
#include "platform/controls/view.h"
#include "production/frmproduction.h"
#include "production/import_format.h"
#include "production/import_writer.h"
#include "shell/project_state.h"

using namespace strovel;

namespace {

constexpr int kLines = 10000;

QByteArray TabList() {
    QByteArray bytes("Number\tDaily\tLab\tCamera\tSound\tDate\tScene\tTake\tSlate\tDescription\tComment\tIn\tOut\t"
                     "Tracks\r\n");
    for (int i = 1; i <= kLines; ++i) {
        const QByteArray n = QByteArray::number(i);
        bytes += n + "\tD01\tL01\tC0" + n.right(2) + "\tS01\t05/04/24\t" + "12A_" + n.right(1) + "\t" + n.right(2) +
                 "\t" + n + "\tExterior, day, the long road home\tSecond unit, wind noise on the boom mic\t" +
                 "0012+04\t0020+10\t12\r\n";
    }
    return bytes;
}

QByteArray DevaLog() {
    QByteArray bytes("\r\n*FILENAME       TIMECODE        USER-BITS       RECORD LENGTH   RATE\r\n");
    for (int i = 1; i <= kLines; ++i)
        bytes += QByteArray("0") + QByteArray::number(i % 1000).rightJustified(3, '0') + "KAB" +
                 QByteArray::number(i % 100).rightJustified(2, '0') + "\t01:02:03:15\t11:22:33:44\t00:00:00:00\t48000\r\n";
    return bytes + "*EOF\r\n";
}

ImportMapping TabMapping() {
    ImportMapping m;
    m.kind = ImportKind::Tab;
    for (int k = 0; k < 13; ++k)
        m.entries[size_t(k)] = k + 1;
    m.audioColumn = 14;
    m.audioEntry = 3 + 14 - 1;
    m.dateLayout = 2;
    m.joinIndex = -1;
    return m;
}

ImportMapping DevaMapping() {
    ImportMapping m;
    m.kind = ImportKind::Deva;
    m.entries[6] = 1;
    m.entries[7] = 1;
    m.entries[8] = 3;
    m.joinIndex = 1;
    return m;
}

// A daily roll copied from the shipped master, holding `rows` takes, open in the Daily Roll window whose grid
// is shown offscreen.
struct DailyRoll : bench::ProjectFiles<> {
    std::unique_ptr<QWidget> grid;

    explicit DailyRoll(int rows) {
        gsDailyFile = dir.filePath("Bench.dly");
        QFile::copy(QDir(ProgramFolder()).filePath("MastDly.mdb"), gsDailyFile);
        QFile(gsDailyFile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        gdbDaily = gwsMain.OpenDatabase(gsDailyFile);
        gwsMain.BeginTrans();
        for (int i = 1; i <= rows; ++i)
            gdbDaily.Execute("INSERT INTO Daily ([Event Number], [Scene], [Take]) VALUES (?, ?, '1')",
                             {i, QStringLiteral("S%1").arg(i)});
        gwsMain.CommitTrans();
        ShowDailyRollWindow();
        grid.reset(controls::CreateGridWidget(DailyRollWindow()->tdgDaily, nullptr));
        grid->resize(1200, 800);
    }
    ~DailyRoll() {
        grid.reset();
        UnloadDailyRollWindow();
        gsDailyFile.clear();
    }
};

void Import(benchmark::State& state, const QByteArray& bytes, const ImportMapping& mapping, bool header) {
    const int rowsBefore = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto roll = std::make_unique<DailyRoll>(rowsBefore);
        double last = 0;
        state.ResumeTiming();
        const ImportOutcome outcome =
            WriteImportRows(*DailyRollWindow(), ReadImportRows(bytes, mapping.kind, header), mapping, last);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (outcome.written != kLines) state.SkipWithError("not every line was imported");
        roll.reset();
        state.ResumeTiming();
    }
}

void BM_ImportTabList(benchmark::State& state) {
    static const QByteArray bytes = TabList();
    Import(state, bytes, TabMapping(), true);
}

void BM_ImportDevaLog(benchmark::State& state) {
    static const QByteArray bytes = DevaLog();
    Import(state, bytes, DevaMapping(), true);
}

BENCHMARK(BM_ImportTabList)->Arg(0)->Arg(kLines)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ImportDevaLog)->Arg(0)->Arg(kLines)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
