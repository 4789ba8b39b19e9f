#include "ibus_engine.h"
#include "platform/controls/typed_keys.h"
#include "support/own_process.h"
#include "support/progress.h"
#include "support/stall.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <csignal>
#include <cstdio>

namespace strovel::test {

namespace {

// The daemon's address file and what it says of a key ("IBUS_ADDRESS", "IBUS_DAEMON_PID").
QString AddressFileValue(const QString& key) {
    QFile file(qEnvironmentVariable("IBUS_ADDRESS_FILE"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key.toLatin1() + '=')) return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
    return {};
}

// Runs the ibus command, told the daemon's address as the address file has it now; its output.
QString Ibus(const QStringList& arguments) {
    QProcess ibus;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (const QString address = AddressFileValue(QStringLiteral("IBUS_ADDRESS")); !address.isEmpty())
        environment.insert(QStringLiteral("IBUS_ADDRESS"), address);
    ibus.setProcessEnvironment(environment);
    // Noted before it runs: a run stalled here names the command.
    const QByteArray command = "ibus " + arguments.join(u' ').toUtf8();
    NoteProgress("  running " + command);
    ibus.start(QStringLiteral("ibus"), arguments);
    if (!ibus.waitForFinished(kStallMs)) {
        ibus.kill();
        ibus.waitForFinished(2000);
        NoteProgress("  " + command + " did not end in the stall bound: killed");
    }
    return QString::fromUtf8(ibus.readAllStandardOutput());
}

// The daemons the run started (tests/on_x11.sh --ibus, and StartIBusDaemon): a file of the run's own with a line
// "pid start time" for each, the start time as OwnProcess tells it.
QString DaemonsFile() {
    return qEnvironmentVariable("STROVEL_IBUS_DAEMONS");
}

// When the daemon `pid` the run started was started, as recorded; none where the run started no daemon of that id.
std::optional<quint64> RecordedStart(qint64 pid) {
    QFile file(DaemonsFile());
    if (pid <= 0 || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (const QList<QByteArray> fields = line.split(' '); fields.size() == 2 && fields[0].toLongLong() == pid)
            return fields[1].toULongLong();
    return std::nullopt;
}

} // namespace

bool IBusEngineChosen(const QString& name) {
    Ibus({"engine", name});
    return Ibus({"engine"}).trimmed() == name;
}

IBusEngine::IBusEngine(const QString& engine) {
    if (qgetenv("QT_IM_MODULE") != "ibus")
        missing_ = QStringLiteral("QT_IM_MODULE is not ibus (tests/on_x11.sh --ibus)");
    else if (!IBusEngineChosen(engine))
        missing_ = "IBus did not take the engine " + engine;
}

IBusEngine::~IBusEngine() {
    if (missing_.isEmpty()) IBusEngineChosen(QStringLiteral("xkb:us::eng"));
}

InputMethodSent::InputMethodSent() {
    qApp->installEventFilter(this);
}

InputMethodSent::~InputMethodSent() {
    qApp->removeEventFilter(this);
}

// The time of day, as the program's account of its input-method calls has it.
QString Now() {
    return QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz"));
}

bool InputMethodSent::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget*>(watched)->hasFocus())
        trace << Now() + " k:" + static_cast<QKeyEvent*>(event)->text();
    if (event->type() != QEvent::InputMethod) return false;
    const auto* sent = static_cast<QInputMethodEvent*>(event);
    preedit = sent->preeditString();
    if (!sent->commitString().isEmpty()) commits << sent->commitString();
    trace << Now() + " p:" + sent->preeditString() +
                 (sent->commitString().isEmpty() ? QString() : " c:" + sent->commitString());
    return false;
}

void InputMethodSent::Begin() {
    trace.clear();
    begun_ = Now();
}

QString InputMethodSent::Account() const {
    QStringList asked = controls::InputMethodAsked();
    asked.erase(asked.begin(), std::find_if(asked.begin(), asked.end(), [this](const QString& call) {
                    return call.left(begun_.size()) >= begun_;
                }));
    return "sent " + trace.join(", ") + "; asked " + asked.join(", ");
}

bool InputMethodSent::EngineDropped() const {
    // The trace's first empty preedit after one that was not, with no commit: when it came.
    QString dropped;
    bool shown = false;
    for (const QString& event : trace) {
        const QString sent = event.section(' ', 1);
        if (sent == QLatin1String("p:") && shown) {
            dropped = event.section(' ', 0, 0);
            break;
        }
        if (sent.contains(QLatin1String(" c:"))) return false;
        if (sent.startsWith(QLatin1String("p:"))) shown = sent.size() > 2;
    }
    if (dropped.isEmpty()) return false;
    const QStringList asked = controls::InputMethodAsked();
    return std::none_of(asked.begin(), asked.end(), [&](const QString& call) {
        const QString at = call.section(' ', 0, 0), what = call.section(' ', 1);
        const bool empties = what == QLatin1String("reset") || what.startsWith(QLatin1String("commit")) ||
                             what.startsWith(QLatin1String("focus")) || what.startsWith(QLatin1String("action")) ||
                             what == QLatin1String("bound ended") || what == QLatin1String("call failed");
        return empties && at >= begun_ && at <= dropped;
    });
}

qint64 SignalIBusDaemon(int signal) {
    const qint64 pid = AddressFileValue(QStringLiteral("IBUS_DAEMON_PID")).toLongLong();
    const std::optional<quint64> started = RecordedStart(pid);
    // Held only while it is still the daemon the run started: its id may name another process once it has ended.
    const OwnProcess daemon = started ? OwnProcess(pid, QStringLiteral("ibus-daemon"), *started) : OwnProcess();
    if (daemon.Signal(signal)) return pid;
    std::fprintf(stderr,
                 "The IBus daemon %lld of the address file is none the run started, or it has ended: "
                 "not sent signal %d\n",
                 pid, signal);
    return 0;
}

QString StartIBusDaemon() {
    if (DaemonsFile().isEmpty()) return QStringLiteral("no daemon of the run's own (tests/on_x11.sh --ibus)");
    const qint64 before = AddressFileValue(QStringLiteral("IBUS_DAEMON_PID")).toLongLong();
    // The program's input context reads the address file once the daemon's name is unset, as on a desktop.
    qunsetenv("IBUS_ADDRESS");
    QProcess daemon;
    daemon.setProgram(QStringLiteral("ibus-daemon"));
    daemon.setArguments({"--daemonize", "--replace", "--xim", "--panel", "disable"});
    daemon.setStandardOutputFile(QProcess::nullDevice());
    daemon.setStandardErrorFile(QProcess::nullDevice());
    const quint64 launched = OwnProcess::TicksSinceBoot();
    if (!daemon.startDetached()) return QStringLiteral("ibus-daemon could not be started");
    QDeadlineTimer deadline(kStallMs);
    while (!deadline.hasExpired()) {
        const qint64 pid = AddressFileValue(QStringLiteral("IBUS_DAEMON_PID")).toLongLong();
        if (pid > 0 && pid != before && Ibus({"list-engine"}).contains(QLatin1String(" anthy "))) {
            // The daemon the address file names is the one started here where it is an ibus-daemon started since.
            // Its start time goes to the run's file, so that it is signalled, and ended with the run, only while it
            // is that daemon.
            const std::optional<quint64> started = OwnProcess::StartTime(pid, QStringLiteral("ibus-daemon"));
            if (!started || *started + 1 < launched)
                return QStringLiteral("the address file names no IBus daemon started again (%1)").arg(pid);
            QFile file(DaemonsFile());
            if (!file.open(QIODevice::Append) ||
                file.write(QByteArray::number(pid) + ' ' + QByteArray::number(*started) + '\n') <= 0)
                return "could not write " + DaemonsFile();
            return {};
        }
        QThread::msleep(100);
    }
    return QStringLiteral("the IBus daemon started again did not list its engines");
}

} // namespace strovel::test
