// Entry point of every test program: an offscreen Qt application in the C locale, on a screen of the size the
// program is made for (1280 x 800 at 96 dpi).
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "platform/application.h"
#include "support/accessible_reader.h"
#include "support/progress.h"
#include "support/x11_keyboard.h"

namespace {

// Each test's start and end as steps of the run's progress (support/progress.h).
class ProgressLines : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        strovel::test::NoteProgress(QByteArray("started ") + test.test_suite_name() + '.' + test.name());
    }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        strovel::test::NoteProgress(QByteArray("ended ") + test.test_suite_name() + '.' + test.name() +
                                    (test.result()->Passed() ? "" : " (failed)"));
    }
};

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir screenDir;
    const QString screenFile = screenDir.filePath("screen.json");
    {
        QFile file(screenFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1280, "height": 800,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    // Offscreen, unless a test run asks for the X11 display it started (tests/on_x11.sh).
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenFile).toLocal8Bit());
    qputenv("LC_ALL", "C");
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    // The program's application: an error that escapes an event handler is reported through the error
    // reporter (a test meets it as an unexpected message dialog) instead of ending the test program.
    strovel::Application app(argc, argv);
    QApplication::setApplicationName("Strovel");
    strovel::InstallUnhandledErrorReporter();
    strovel::test::NoKeyRepeat();
    strovel::test::AccessibleReader::StartFromEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsEmpty("STROVEL_TEST_PROGRESS"))
        ::testing::UnitTest::GetInstance()->listeners().Append(new ProgressLines);
    return RUN_ALL_TESTS();
}
