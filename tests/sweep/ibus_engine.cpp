#include "ibus_engine.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QProcess>
#include <QThread>
#include <csignal>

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
    ibus.start(QStringLiteral("ibus"), arguments);
    if (!ibus.waitForFinished(20000)) ibus.kill();
    return QString::fromUtf8(ibus.readAllStandardOutput());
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

bool InputMethodSent::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget*>(watched)->hasFocus())
        trace << "k:" + static_cast<QKeyEvent*>(event)->text();
    if (event->type() != QEvent::InputMethod) return false;
    const auto* sent = static_cast<QInputMethodEvent*>(event);
    preedit = sent->preeditString();
    if (!sent->commitString().isEmpty()) commits << sent->commitString();
    trace << "p:" + sent->preeditString() + (sent->commitString().isEmpty() ? QString() : " c:" + sent->commitString());
    return false;
}

qint64 SignalIBusDaemon(int signal) {
    const qint64 pid = AddressFileValue(QStringLiteral("IBUS_DAEMON_PID")).toLongLong();
    if (pid > 0) ::kill(pid_t(pid), signal);
    return pid;
}

QString StartIBusDaemon() {
    const QString before = AddressFileValue(QStringLiteral("IBUS_DAEMON_PID"));
    // The program's input context reads the address file once the daemon's name is unset, as on a desktop.
    qunsetenv("IBUS_ADDRESS");
    QProcess daemon;
    daemon.setProgram(QStringLiteral("ibus-daemon"));
    daemon.setArguments({"--daemonize", "--replace", "--xim", "--panel", "disable"});
    daemon.setStandardOutputFile(QProcess::nullDevice());
    daemon.setStandardErrorFile(QProcess::nullDevice());
    if (!daemon.startDetached()) return QStringLiteral("ibus-daemon could not be started");
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        const QString pid = AddressFileValue(QStringLiteral("IBUS_DAEMON_PID"));
        if (!pid.isEmpty() && pid != before && Ibus({"list-engine"}).contains(QLatin1String(" anthy "))) return {};
        QThread::msleep(100);
    }
    return QStringLiteral("the IBus daemon started again did not list its engines");
}

} // namespace strovel::test
