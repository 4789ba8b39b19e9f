// Keys typed at once into a drawn window on X11: 40 characters typed through the X server (XTest, as a keyboard
// types them) into the Production window's Scene Description box, inside the main window as drawn, the unit emulator
// on the serial line. Timed from the end of the typing (the X server has taken the last key) to the last key in the
// box, and to the box's whole text at the unit.
//
// Needs an X display: run it with DISPLAY set to one (an Xvfb, `Xvfb :71 -screen 0 1280x800x24 &`); without one it
// says so and exits with 1.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>

#include "bench_support.h"
#include "devicelink/link_state.h"
#include "platform/application.h"
#include "platform/controls/view.h"
#include "production/prod_metadata.h"
#include "shell/main_window_controls.h"
#include "support/pump_until.h"
#include "support/xtest_input.h"

using namespace strovel;
using strovel::test::WaitUntil;
using strovel::test::XTestInput;

namespace {

// The program's application, which after every event it has delivered runs `afterEvent`.
class WatchedApplication : public Application {
public:
    using Application::Application;
    bool notify(QObject* receiver, QEvent* event) override {
        const bool taken = Application::notify(receiver, event);
        if (afterEvent) afterEvent();
        return taken;
    }
    std::function<void()> afterEvent;
};

double Mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}
double Max(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// 40 keys typed at once into the Scene Description box (each iteration empties it first). The iteration's time is
// the box's: from the end of the typing to the last key in the box. Counters: its mean and slowest, the same to the
// text at the unit, and how long the typing itself took.
void BM_FortyKeysTypedAtOnce(benchmark::State& state) {
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789abcd");
    XTestInput keyboard;
    if (const std::string why = keyboard.WhyNot(text); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    bench::ProjectFiles<> project;
    bench::SerialUnit serial;
    if (!serial.opened) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    test::UnitEmulator& unit = serial.unit;
    unit.start();
    gaCommType = {kCommSerial, kCommSerial};
    giCommState = giCOMM_BROADCAST;
    // An Encoder, which has the text window the box goes to (window 23).
    gaHardwareID[0] = 0x4500;

    controls::QtWindowHost windows;
    controls::SetWindowHost(&windows);
    MainWindowControls& main = frmMDI();
    main.Move(0, 0, 15000, 11000);
    main.Show();
    ProductionMetaData& production = frmProdSingle();
    production.Show();
    QWidget* window = windows.ViewOf(main)->widget()->window();
    auto* box = windows.ViewOf(production)->widget()->findChild<QLineEdit*>("txtField_9");
    window->activateWindow();
    production.txtField(ProductionMetaData::kDescription).SetFocus();
    if (!box || !WaitUntil(
                    [&] {
                        return QGuiApplication::focusWindow() == window->windowHandle() &&
                               QApplication::focusWidget() == box;
                    }))
        state.SkipWithError("the Production window's box has not got the keys");

    QElapsedTimer clock;
    qint64 boxAt = 0;
    // The box's text is the model's: it is read after each event, the key's included.
    auto* app = static_cast<WatchedApplication*>(qApp);
    app->afterEvent = [&] {
        if (boxAt == 0 && clock.isValid() && box && box->text() == text) boxAt = clock.nsecsElapsed();
    };
    const QByteArray atUnit = text.toUpper().toLatin1();
    const auto reachedUnit = [&] {
        for (const test::UnitEmulator::Command& c : unit.commands())
            if (c.cmd == 0x28 && c.data.mid(1) == atUnit) return true;
        return false;
    };
    std::vector<double> boxMs, unitMs, typingMs;
    for (auto _ : state) {
        production.txtField(ProductionMetaData::kDescription).SetText(QString());
        test::RunEventsFor(50);
        unit.clearCommands();
        boxAt = 0;
        clock.start();
        keyboard.Type(text);
        keyboard.Sync();
        const qint64 typed = clock.nsecsElapsed();
        if (!WaitUntil([&] { return boxAt != 0; })) {
            state.SkipWithError(("the box holds \"" + box->text().toStdString() + "\"").c_str());
            break;
        }
        while (!reachedUnit() && clock.elapsed() < 5000)
            unit.waitForCommands(unit.commands().size() + 1, 5);
        const qint64 atUnitAt = clock.nsecsElapsed();
        if (!reachedUnit()) {
            state.SkipWithError("the unit did not get the box's text");
            break;
        }
        boxMs.push_back(double(boxAt - typed) / 1e6);
        unitMs.push_back(double(atUnitAt - typed) / 1e6);
        typingMs.push_back(double(typed) / 1e6);
        state.SetIterationTime(boxMs.back() / 1e3);
    }
    app->afterEvent = nullptr;
    state.counters["box_ms"] = Mean(boxMs);
    state.counters["box_max_ms"] = Max(boxMs);
    state.counters["unit_ms"] = Mean(unitMs);
    state.counters["unit_max_ms"] = Max(unitMs);
    state.counters["typing_ms"] = Mean(typingMs);

    production.UnloadForm();
    main.UnloadForm();
    controls::SetWindowHost(nullptr);
    giCommState = giCOMM_NOCOMM;
    gaHardwareID[0] = 4096;
}
BENCHMARK(BM_FortyKeysTypedAtOnce)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    xcb_connection_t* display = xcb_connect(nullptr, nullptr);
    const bool noDisplay = xcb_connection_has_error(display);
    xcb_disconnect(display);
    if (noDisplay) {
        std::fprintf(stderr,
                     "%s types through an X server and found none: set DISPLAY to an X display, e.g. an Xvfb "
                     "(Xvfb :71 -screen 0 1280x800x24 & DISPLAY=:71 %s)\n",
                     argv[0], argv[0]);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    WatchedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
