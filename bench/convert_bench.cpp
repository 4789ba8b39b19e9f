// Converting files of earlier releases. A project: a 100,000-event file from 1.5.87 (tag placeholders among the
// events, film rates as numbers and Null, the event layout before its widths were settled) against a reference
// pass, one table recordset setting nine text fields (of every release's layout) in every row. The conversion walks [Events] with a few
// editing and reading passes and rebuilds it at most twice, so it should cost a small number of reference passes.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench_support.h"
#include "database/convert/update.h"
#include "database/convert/update_user.h"
#include "database/dbfiles.h"
#include "foundation/settings.h"
#include "platform/paths.h"
#include "support/old_layouts.h"
#include "users/password.h"

namespace {

using namespace strovel;

constexpr int kEvents = 100000;

// Old projects with their events, made once; each run works on a fresh copy.
struct OldFiles {
    QTemporaryDir dir;
    QString templatePath;  // release 1.5.87
    QString oldestPath;    // release 1.0.9

    // A project of that version with the bench's events; `configurations` fills [Configuration].
    QString makeTemplate(const QString& name, const QString& version, const QString& configurations) {
        const QString path = dir.filePath(name);
        QFile::copy(QDir(ProgramFolder()).filePath("MastProj.mdb"), path);
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        test::MakeOldProject(path, version);
        test::ExecSql(path, configurations + QString(R"sql(
            INSERT INTO Project (Name) VALUES ('Bench');
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
            INSERT INTO Events ("Event Number", "VT Roll", "Video TC In", "Video TC Out", Comments, "Film Rate",
                "Perf In", Scene, Take)
            SELECT i, 'R' || (i % 20), '01:00:00:00', '01:00:10:00',
                CASE WHEN i % 1000 = 0 THEN 'Dummy Placeholder' ELSE 'take ' || i END,
                CASE i % 4 WHEN 0 THEN '24' WHEN 1 THEN '25' WHEN 2 THEN '30' ELSE NULL END, 1, 'S' || (i % 50),
                i % 10 FROM n;)sql")
                                               .arg(kEvents));
        return path;
    }

    OldFiles() {
        const QDir program(ProgramFolder());
        templatePath = makeTemplate("Template.tsn", "0001.0005.0087",
                                    "INSERT INTO Configuration (Device, Name, \"Video Mode\") VALUES "
                                    "(0, 'Bench', '525i/60'), (1, 'Bench', 'NTSC');");
        oldestPath = makeTemplate("Oldest.tsn", "0001.0000.0009",
                                  "INSERT INTO Configuration (Name, \"Video Mode\", \"Capture Mode\") VALUES "
                                  "('Bench', '525i/60', 'GPI');");
        for (const char* name : {"TsanSys.mdb", "TsanUsrM.mdb"}) {
            QFile::copy(program.filePath(name), dir.filePath(name));
            QFile(dir.filePath(name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        gsMasterProjectPath = program.filePath("MastProj.mdb");
        gsUserIniFile = dir.filePath("User.INI");
        gsIniFile = dir.filePath("Strovel.ini");
        gwsMain = dao::Workspace("MAINWS");
        gdbSystem = gwsMain.OpenDatabase(dir.filePath("TsanSys.mdb"));
        gdbUser = gwsMain.OpenDatabase(dir.filePath("TsanUsrM.mdb"));
    }
    QString freshCopy(const QString& from) {
        const QString path = dir.filePath("Old.tsn");
        QFile::remove(path);
        for (const QString& backup : QDir(dir.path()).entryList({"Old*.bak"}))
            QFile::remove(dir.filePath(backup));
        QFile::copy(from, path);
        return path;
    }
};

OldFiles& Files() {
    static OldFiles files;
    return files;
}

void BM_ReferencePass(benchmark::State& state) {
    OldFiles& files = Files();
    bench::Answers answers;
    InstallPrompts(&answers);
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = files.freshCopy(files.templatePath);
        state.ResumeTiming();
        dao::Database db = gwsMain.OpenDatabase(path);
        gwsMain.BeginTrans();
        dao::Recordset events = db.OpenRecordset("Events", dao::dbOpenTable);
        for (; !events.Eof(); events.MoveNext()) {
            events.Edit();
            for (const char* field : {"Daily Roll", "Lab Roll", "Camera Roll", "Sound Roll", "Scene", "Slate",
                                      "Footage", "Video UB In", "Audio UB In"})
                events.SetField(field, QString(""));
            events.Update();
        }
        events.Close();
        gwsMain.CommitTrans();
        db.Close();
    }
    InstallPrompts(nullptr);
}

void ConvertFrom(benchmark::State& state, const QString& from) {
    bench::Answers answers;
    InstallPrompts(&answers);
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = Files().freshCopy(from);
        state.ResumeTiming();
        if (!Update_PROJECT(path)) state.SkipWithError("the conversion failed");
    }
    InstallPrompts(nullptr);
}

void BM_ConvertProject(benchmark::State& state) {
    ConvertFrom(state, Files().templatePath);
}

void BM_ConvertOldestProject(benchmark::State& state) {
    ConvertFrom(state, Files().oldestPath);
}

// The user database of the oldest release (the four NTSC and PAL test configurations, which the steps copy and
// rename into the 14 shipped ones, with their windows) converted end to end: consent, backup, the 51 steps, the
// fit to the master, the administrator's password made blank, the new version and the window check.
struct OldUserFile {
    QTemporaryDir dir;
    QString templatePath;

    OldUserFile() {
        Files(); // the workspace and the system database
        const QDir program(ProgramFolder());
        templatePath = dir.filePath("Template.mdb");
        QFile::copy(program.filePath("TsanUsrM.mdb"), templatePath);
        QFile(templatePath).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        test::MakeOldUser(templatePath);
        test::ExecSql(templatePath, "DELETE FROM Users WHERE \"User ID\" <> 'ADMIN';");
        gsUserDBPath = dir.filePath("TsanUser.mdb");
        gsUserMasterDBPath = program.filePath("TsanUsrM.mdb");
        gsIniFile = dir.filePath("Strovel.ini");
    }
    void freshCopy() {
        if (gdbUser.IsOpen()) gdbUser.Close();
        QFile::remove(gsUserDBPath);
        for (const QString& backup : QDir(dir.path()).entryList({"TsanUser*.bak"}))
            QFile::remove(dir.filePath(backup));
        QFile::copy(templatePath, gsUserDBPath);
        gdbUser = gwsMain.OpenDatabase(gsUserDBPath);
    }
};

void BM_ConvertOldestUserDatabase(benchmark::State& state) {
    static OldUserFile file;
    bench::Answers answers;
    InstallPrompts(&answers);
    for (auto _ : state) {
        state.PauseTiming();
        file.freshCopy();
        state.ResumeTiming();
        if (!Update_TSANUSER()) state.SkipWithError("the conversion failed");
    }
    InstallPrompts(nullptr);
}

// One blank password hashed, as the conversion gives each user whose password was stored in an older form: the
// floor of the user database's conversion per such user.
void BM_HashBlankPassword(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(HashPassword(QStringLiteral("ADMIN"), QString()));
}

} // namespace

BENCHMARK(BM_ReferencePass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertProject)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertOldestProject)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertOldestUserDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HashBlankPassword)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    return strovel::bench::RunBenchmarks(argc, argv);
}
