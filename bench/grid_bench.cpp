// The data-bound grid over a project file's [Events] (a copy of the shipped MastProj.mdb) with 1,000, 10,000
// and 100,000 events on 20 VT rolls, in an offscreen window of 40 rows by 43 columns: opening the recordset to
// the first screen painted, a screen in the middle, at the end and anywhere, a move to the next row, and one
// appended row shown. The open reports the process's resident memory (VmRSS) and its peak (VmHWM) in MB; run
// one size alone (--benchmark_filter=.../100000) for a peak of that size only.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>
#include <sqlite3.h>

#include "platform/controls/controls.h"
#include "platform/controls/grid.h"
#include "platform/controls/view.h"
#include "platform/dao/dao.h"

using namespace strovel;

namespace {

constexpr int kRolls = 20;
constexpr int kShownRows = 40;
constexpr int kShownColumns = 43;

// The event log's lists: 0 all rolls by roll and number, 1 one roll by number (the first sort after loading),
// 2 all rolls by number, 3 all rolls by scene and take descending.
const char* const kQueries[] = {
    "SELECT * FROM Events  ORDER BY [VT Roll],[Event Number]",
    "SELECT * FROM Events WHERE [VT Roll]=? ORDER BY [Event Number]",
    "SELECT * FROM Events  ORDER BY [Event Number]",
    "SELECT * FROM Events  ORDER BY [Scene]  DESC,[Take] DESC",
};

QString Timecode(int frames) {
    return QString::asprintf("%02d:%02d:%02d:%02d", frames / 90000 % 24, frames / 1500 % 60, frames / 25 % 60,
                             frames % 25);
}

// Every column of the event gets a value of its type; rolls are interleaved, as events logged across a day.
void FillEvents(const QString& path, int rows) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* info = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info('Events') WHERE pk = 0", -1, &info, nullptr);
    QStringList names, types;
    while (sqlite3_step(info) == SQLITE_ROW) {
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
        types << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1))).toUpper();
    }
    sqlite3_finalize(info);
    QStringList quoted, marks;
    for (const QString& name : names) {
        quoted << "\"" + name + "\"";
        marks << "?";
    }
    sqlite3_stmt* insert = nullptr;
    const QByteArray sql =
        ("INSERT INTO \"Events\" (" + quoted.join(",") + ") VALUES (" + marks.join(",") + ")").toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
    for (int row = 0; row < rows; ++row) {
        const int roll = row * 7 % kRolls;
        for (int c = 0; c < names.size(); ++c) {
            const QString& name = names[c];
            const QString& type = types[c];
            QByteArray text;
            if (name == "VT Roll")
                text = QString::asprintf("ROLL%02d", roll + 1).toUtf8();
            else if (name == "Event Number")
                sqlite3_bind_int(insert, c + 1, row / kRolls + 1);
            else if (name == "Scene")
                text = QString::number(row % 97 + 1).toUtf8();
            else if (name == "Take")
                text = QString::number(row % 9 + 1).toUtf8();
            else if (name.contains("TC") || name.contains("tc") || name == "Video Duration")
                text = Timecode(row * 250 + c).toUtf8();
            else if (type.startsWith("BIT"))
                sqlite3_bind_int(insert, c + 1, row % 2);
            else if (type.startsWith("DATETIME"))
                text = "2026-12-13T10:00:00";
            else if (type.startsWith("TEXT") || type.startsWith("LONGTEXT"))
                text = QString("%1%2").arg(name.left(2).toUpper()).arg(row % 1000 + c).toUtf8();
            else
                sqlite3_bind_int(insert, c + 1, row + c);
            if (!text.isEmpty()) sqlite3_bind_text(insert, c + 1, text.constData(), text.size(), SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// One project file per size, made once.
const QString& ProjectFile(int rows) {
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    auto found = files.find(rows);
    if (found == files.end()) {
        const QString path = dir.filePath(QString("Bench%1.tsn").arg(rows));
        QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath("MastProj.mdb"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        FillEvents(path, rows);
        found = files.emplace(rows, path).first;
    }
    return found->second;
}

// Counts the paints of a widget.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

class frmBench : public controls::Form {
public:
    controls::Data dbEvents{*this, "dbEvents"};
    controls::Grid tdgEvents{*this, "tdgEvents"};
    frmBench() : Form("frmBench") { tdgEvents.SetDataSource(&dbEvents); }
};

// The window over one project file: the grid's 43 columns, sized to show 40 rows. The grid has its size in
// twips, as the event log gives it, so the form places it at that size (a grid without one would take the room
// a layout gives it); a first view measures the header and the rows for it.
struct Window {
    explicit Window(int rows) : db(ws.OpenDatabase(ProjectFile(rows))) {
        auto fields = db.OpenRecordset("SELECT * FROM [Events] WHERE 0", dao::dbOpenSnapshot);
        for (int i = 1; i <= kShownColumns; ++i)
            form.tdgEvents.AddColumn(fields.FieldName(i), fields.FieldName(i), 900);
        view = std::make_unique<controls::FormView>(form);
        table = view->find<QTableView>("tdgEvents");
        const int height = table->horizontalHeader()->sizeHint().height() +
                           kShownRows * table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth() + 2;
        const int width = 80 + kShownColumns * controls::TwipsToPixelsX(900) + 2 * table->frameWidth() + 2;
        view.reset();
        form.tdgEvents.Move(0, 0, controls::PixelsToTwipsX(width), controls::PixelsToTwipsY(height));
        view = std::make_unique<controls::FormView>(form);
        table = view->find<QTableView>("tdgEvents");
        view->widget()->resize(width, height);
        table->viewport()->installEventFilter(&probe);
        view->widget()->show();
        Painted();
    }
    // Whether the grid shows the rows and columns it should, so that every size measures the same screen.
    bool FullScreen() const {
        const int shownRows = table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
        return shownRows >= kShownRows && table->columnAt(table->viewport()->width() - 1) < 0;
    }
    ~Window() {
        view.reset();
        form.dbEvents.Recordset().Close();
        db.Close();
    }
    void Open(int query) {
        const QVariantList params = query == 1 ? QVariantList{"ROLL03"} : QVariantList{};
        form.dbEvents.SetRecordset(db.OpenRecordset(kQueries[query], dao::dbOpenDynaset, 0, params));
    }
    // What is pending is laid out and painted as the event loop paints it; false when nothing was painted.
    bool Painted() {
        const int before = probe.paints;
        for (int round = 0; round < 5 && probe.paints == before; ++round)
            QApplication::processEvents();
        return probe.paints != before;
    }

    dao::Workspace ws{"Bench"};
    dao::Database db;
    frmBench form;
    std::unique_ptr<controls::FormView> view;
    QTableView* table = nullptr;
    PaintCount probe;
};

double StatusMegabytes(const char* key) {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(strlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void BM_OpenToFirstScreen(benchmark::State& state) {
    const int rows = int(state.range(0));
    const int query = int(state.range(1));
    ProjectFile(rows);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>(rows);
        state.ResumeTiming();
        window->Open(query);
        if (!window->Painted()) state.SkipWithError("the first screen was not painted");
        if (!window->FullScreen()) state.SkipWithError("the grid does not show 40 rows of 43 columns");
        state.PauseTiming();
        state.counters["VmRSS_MB"] = StatusMegabytes("VmRSS:");
        state.counters["VmHWM_MB"] = StatusMegabytes("VmHWM:");
        window.reset();
        state.ResumeTiming();
    }
}

// Where a screen is shown: 0 the middle, 1 the end, 2 anywhere.
void BM_Screen(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window window(rows);
    window.Open(0);
    window.Painted();
    if (!window.FullScreen()) state.SkipWithError("the grid does not show 40 rows of 43 columns");
    QScrollBar* bar = window.table->verticalScrollBar();
    std::mt19937 random(29);
    for (auto _ : state) {
        switch (state.range(1)) {
        case 0:
            bar->setValue(bar->maximum() / 2 + (bar->value() == bar->maximum() / 2 ? kShownRows : 0));
            break;
        case 1:
            bar->setValue(bar->value() == bar->maximum() ? bar->maximum() - kShownRows : bar->maximum());
            break;
        default:
            bar->setValue(std::uniform_int_distribution<int>(0, bar->maximum())(random));
        }
        if (!window.Painted()) state.SkipWithError("the screen was not painted");
    }
}

void BM_MoveNext(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window window(rows);
    window.Open(0);
    window.form.dbEvents.Recordset().SetAbsolutePosition(rows / 2);
    window.form.dbEvents.Sync();
    window.Painted();
    if (!window.FullScreen()) state.SkipWithError("the grid does not show 40 rows of 43 columns");
    for (auto _ : state) {
        window.form.dbEvents.MoveNext();
        if (window.form.dbEvents.Recordset().Eof()) window.form.dbEvents.MoveFirst();
        if (!window.Painted()) state.SkipWithError("the move was not painted");
    }
}

// A row added through the data control's recordset, as capture adds it, shown as the current row.
void BM_AppendShown(benchmark::State& state) {
    const int rows = int(state.range(0));
    Window window(rows);
    window.Open(0);
    window.Painted();
    if (!window.FullScreen()) state.SkipWithError("the grid does not show 40 rows of 43 columns");
    controls::Data& data = window.form.dbEvents;
    int number = 1;
    for (auto _ : state) {
        dao::Recordset& rs = data.Recordset();
        rs.AddNew();
        rs.SetField("VT Roll", "ROLL21");
        rs.SetField("Event Number", number++);
        rs.SetField("Video TC In", Timecode(number));
        rs.Update();
        data.Sync();
        data.SetBookmark(rs.LastModified());
        if (!window.Painted()) state.SkipWithError("the row was not painted");
    }
    state.counters["Rows"] = data.RowCount();
}

const std::vector<int64_t> kSizes = {1000, 10000, 100000};

BENCHMARK(BM_OpenToFirstScreen)->ArgsProduct({kSizes, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Screen)->ArgsProduct({kSizes, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveNext)->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendShown)->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
