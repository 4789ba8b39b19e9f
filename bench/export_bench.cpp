// Export files of one VT roll in a real project file: 100,000 events (and 10,000) on A frames of a 1080p/24
// configuration, converted to 30-frame codes, written into files with the roll's recordset walk included.
// Each benchmark opens the roll as the report and export dialog opens it, writes the file and closes it.
// The FTL runs and the report preparation work on 100,000 events in 20 rolls, every roll chosen.

#include <QString>
#include <memory>

#include "bench_support.h"
#include "configuration/config_globals.h"
#include "database/dbfiles.h"
#include "foundation/footage.h"
#include "reports/editing_export.h"
#include "reports/export_file.h"
#include "reports/export_format.h"
#include "reports/ftl_export.h"
#include "reports/report_prep.h"
#include "reports/report_rules.h"

using namespace strovel;

namespace {

const QString kRoll = QStringLiteral("VT01");

// A project whose one roll holds `events` events with KeyKode, ink, audio and a colour decision, every
// video code on an A frame; the configuration is 1080p/24 with 30-frame output codes.
struct ExportProject : bench::ProjectFiles<> {
    // `rolls` rolls share the events in runs of equal length (VT01, VT02, ...).
    explicit ExportProject(int events, int rolls = 1) {
        gsVideoStandard = QStringLiteral("1080p/24");
        giVideoFrameRate = 24;
        giVideoTCRate = 30;
        giAudioTCRate = 30;
        gwsMain.BeginTrans();
        gdbProject.Execute("DELETE FROM [VT Rolls]");
        for (int r = 0; r < rolls; ++r)
            gdbProject.Execute("INSERT INTO [VT Rolls] ([VT Roll], [Transfer Date]) VALUES (?, '2004-12-05')",
                               {RollName(r)});
        for (int i = 0; i < events; ++i) {
            const int in = i * 96; // 4 seconds at 24 frames: always frame 00, 04, ... 20
            const auto code = [](int f) {
                return QString("%1:%2:%3:%4")
                    .arg(f / 86400 % 24, 2, 10, QChar('0'))
                    .arg(f / 1440 % 60, 2, 10, QChar('0'))
                    .arg(f / 24 % 60, 2, 10, QChar('0'))
                    .arg(f % 24, 2, 10, QChar('0'));
            };
            gdbProject.Execute(
                "INSERT INTO [Events] ([Event Number], [VT Roll], [Video TC In], [Video TC Out], [Video Duration], "
                "[Video Frames], [Video TC Drop], [Video UB In], [audio tc In], [audio tc out], [Audio Tracks], "
                "[ABS Frames In], [ABS Frames Out], [KeyKode In Prefix], [KeyKode In], [KeyKode Out Prefix], "
                "[KeyKode out], [Perf In], [Ink Prefix In], [Ink In], [Pulldown In], [Footage], [Film Gauge], "
                "[Film Rate], [Lab Roll], [Camera Roll], [Sound Roll], [Scene], [Take], [Scene Description], "
                "[Production Date], [Comments], [Red Slope], [Green Slope], [Blue Slope], [Red Offset], "
                "[Green Offset], [Blue Offset], [Red Power], [Green Power], [Blue Power], [Saturation]) VALUES "
                "(?, ?, ?, ?, '00:00:03:00', 72, 0, '01020304', '10:00:00:00', '10:00:03:00', '12', ?, ?, "
                "'KU123456', '0100+00', 'KU123456', '0104+08', '1', 'AB12', '0100+00', 'AA', '0004+08', "
                "'35 mm 4 perf', '24 frames per second (24P)', 'LAB1', 'A001', 'S001', ?, '1', 'Exterior, day', "
                "'2004-12-05', 'Take good', '1.0', '1.0', '1.0', '0.0123', '-0.05', '0', '1.0', '1.0', '1.0', '1.0')",
                {i + 1, RollName(int(qint64(i) * rolls / events)), code(in), code(in + 72), i * 48, i * 48 + 72, QString::number(i % 200)});
        }
        gwsMain.CommitTrans();
    }

    static QString RollName(int r) { return QStringLiteral("VT%1").arg(r + 1, 2, 10, QChar('0')); }

    // The roll's events as the report and export dialog opens them.
    dao::Recordset OpenRoll() {
        return gdbProject.OpenRecordset(
            "SELECT * FROM Events WHERE [VT Roll] = ? ORDER BY [VT Roll],[Event Number]", dao::dbOpenDynaset, 0, {kRoll});
    }

    QString FilePath(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
};

// The project of that many events and rolls: one at a time (it is the open project), kept while the size stays.
ExportProject& ProjectOf(int events, int rolls = 1) {
    static std::unique_ptr<ExportProject> project;
    static std::pair<int, int> size{0, 0};
    if (!project || size != std::pair{events, rolls}) {
        project.reset();
        project = std::make_unique<ExportProject>(events, rolls);
        size = {events, rolls};
    }
    return *project;
}

// The walk alone with one converted code and one line per event: what every writer pays at least.
void BM_WalkAndWrite(benchmark::State& state) {
    ExportProject& project = ProjectOf(int(state.range(0)));
    for (auto _ : state) {
        dao::Recordset rs = project.OpenRoll();
        ExportFile file(project.FilePath("walk.txt"));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            file.WriteLine(ConvertToOutputRate(rs["Video TC In"].toString()));
        file.Close();
    }
}
BENCHMARK(BM_WalkAndWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One roll written in an editing-system format (the export list's index).
void BM_EditingExport(benchmark::State& state) {
    ExportProject& project = ProjectOf(int(state.range(1)));
    ExportSettings settings;
    settings.videoStd = ExportVideoStdText(gsVideoStandard, false, giVideoTCRate);
    settings.sortText = QStringLiteral("[VT Roll],[Event Number]");
    settings.videoUBSource = QStringLiteral("Time Code");
    for (auto _ : state) {
        dao::Recordset rs = project.OpenRoll();
        ExportFile file(project.FilePath("roll.txt"));
        WriteEditingExport(int(state.range(0)), file, rs, settings);
        file.Close();
    }
}
BENCHMARK(BM_EditingExport)
    ->ArgNames({"format", "events"})
    ->ArgsProduct({{kExportFormatALE, kExportFormatODB, kExportFormatFLEx1005, kExportFormatFLEx1007}, {10000, 100000}})
    ->Unit(benchmark::kMillisecond);

constexpr int kRunEvents = 100000;
constexpr int kRunRolls = 20;

// A whole FTL export run over every roll: each roll's query, the writer and its file.
void BM_FtlExportRun(benchmark::State& state) {
    ExportProject& project = ProjectOf(kRunEvents, kRunRolls);
    using Writer = void (*)(ExportFile&, dao::Recordset&, const QString&);
    const Writer writers[] = {ExportFTL10, ExportFTL11, ExportFTL11Ink, ExportFTL20};
    const Writer writer = writers[state.range(0)];
    for (auto _ : state) {
        for (int r = 0; r < kRunRolls; ++r) {
            dao::Recordset rs = gdbProject.OpenRecordset(
                "SELECT * FROM Events WHERE [VT Roll] = ? ORDER BY [VT Roll],[Event Number]", dao::dbOpenDynaset, 0,
                {ExportProject::RollName(r)});
            ExportFile file(project.FilePath("roll.FTL"));
            writer(file, rs, QStringLiteral("NTSC "));
            file.Close();
        }
    }
}
BENCHMARK(BM_FtlExportRun)->ArgName("version")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Report preparation: the scratch copy of the project and both passes over [TEMP_REPORT].
void BM_ReportPreparation(benchmark::State& state) {
    ExportProject& project = ProjectOf(kRunEvents, kRunRolls);
    gsMasterProjectPath = QDir(ProgramFolder()).filePath(kMasterProjectFile);
    const QString path = project.FilePath("tempproj.tsn");
    QStringList rolls;
    for (int r = 0; r < kRunRolls; ++r)
        rolls << ExportProject::RollName(r);
    dao::Database scratch;
    for (auto _ : state) {
        for (const auto& step : ScratchProjectSteps(path, scratch))
            step();
        QVariantList params;
        dao::Recordset events = gdbProject.OpenRecordset(
            ReportEventsSql(rolls, kRunRolls, "[Event Number]", params), dao::dbOpenSnapshot, 0, params);
        dao::Recordset temp = scratch.OpenRecordset("TEMP_REPORT", dao::dbOpenDynaset);
        FillTempReport(events, temp, false, gsVideoStandard);
        temp.Close();
    }
    scratch.Close();
}
BENCHMARK(BM_ReportPreparation)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
