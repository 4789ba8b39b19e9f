#include "keyboard_layout.h"

#include "platform/pump.h"
#include "support/x11_windows.h"

#include <QProcess>
#include <QRegularExpression>

#include <optional>

namespace strovel::test {

namespace {

// Runs setxkbmap with these arguments; its output, or nothing when it failed.
std::optional<QString> Setxkbmap(const QStringList& arguments) {
    QProcess run;
    run.start(QStringLiteral("setxkbmap"), QStringList{"-display", qEnvironmentVariable("DISPLAY")} + arguments);
    if (!run.waitForFinished(10000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(run.readAllStandardOutput());
}

} // namespace

KeyboardLayout::KeyboardLayout(const QString& layout) {
    const std::optional<QString> query = Setxkbmap({"-query"});
    const QRegularExpressionMatch was = QRegularExpression(QStringLiteral("layout:\\s*(\\S+)")).match(query.value_or(""));
    previous_ = was.hasMatch() ? was.captured(1) : QStringLiteral("us");
    if (!Setxkbmap({layout})) {
        failure_ = "setxkbmap could not set the layout " + layout;
        return;
    }
    // A trip to the X server and back, then the program takes the new keyboard map it was told of.
    InputFocus();
    PumpEvents();
}

KeyboardLayout::~KeyboardLayout() {
    Setxkbmap({previous_});
    InputFocus();
    PumpEvents();
}

} // namespace strovel::test
