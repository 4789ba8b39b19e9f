// The control's saved properties, its registry and the layout of its trace file.
#include "platform/pump.h"
#include "remote/trace_log.h"
#include "remote_fixture.h"

#include <QFile>

namespace strovel::test {

namespace {

// Trace lines after the time column (which is 14 wide for a time of up to 13 characters).
QStringList Bodies(const QStringList& lines) {
    QStringList bodies;
    for (const QString& line : lines)
        bodies << line.mid(14);
    return bodies;
}

} // namespace

using PropertiesTest = RemoteTest;

// Properties absent from the saved map get their defaults, such as 3000 for both ports. In the
// other direction, a control fresh from InitProperties writes nothing but its two buffer sizes.
TEST_F(PropertiesTest, HostDescriptionLoadsAndSavesOnlyWhatDiffers) {
    OlController loaded;
    loaded.ReadProperties({{"Mode", 2}, {"TraceFile", "Remote.log"}});
    EXPECT_EQ(loaded.Mode(), ServerMultiConnection);
    EXPECT_EQ(loaded.RemotePort(), 3000);
    EXPECT_EQ(loaded.LocalPort(), 3000);
    EXPECT_EQ(loaded.RemoteAddress(), QString());
    EXPECT_EQ(loaded.TraceMode(), TraceInfo);
    EXPECT_EQ(loaded.MonitorInterval(), 500);
    // Reading the properties also sets the trace file for the whole process, not just for this
    // control.
    EXPECT_EQ(remote::TraceFile(), QStringLiteral("Remote.log"));

    OlController fresh;
    fresh.InitProperties();
    EXPECT_EQ(fresh.WriteProperties(), QVariantMap({{"ReceiveBufferSize", 0}, {"SendBufferSize", 0}}));

    QStringList changed;
    QObject::connect(&fresh, &OlController::PropertyChanged, [&](const QString& name) { changed << name; });
    fresh.SetMonitorInterval(0);
    fresh.SetTraceFile(QStringLiteral("  spaced.log "));
    // A value of 0 must be saved as such. If the key were left out, value() would return an
    // invalid QVariant, which is not equal to QVariant(0).
    EXPECT_EQ(fresh.WriteProperties().value("MonitorInterval"), QVariant(0));
    // The property keeps the text exactly as given, while the trace log uses it without the
    // surrounding spaces.
    EXPECT_EQ(fresh.TraceFile(), QStringLiteral("  spaced.log "));
    EXPECT_EQ(remote::TraceFile(), QStringLiteral("spaced.log"));
    EXPECT_EQ(changed, QStringList({"MonitorInterval", "TraceFile"}));

    try {
        // 70000 does not fit a signed 16-bit number, whose largest value is 32767. The call throws
        // and the trace level stays as it was.
        fresh.SetTraceMode(70000);
        FAIL() << "a trace mode beyond 16 bits was taken";
    } catch (const OlControllerError& e) {
        EXPECT_EQ(e.number(), kErrOverflow);
    }
    EXPECT_EQ(remote::TraceLevel(), TraceInfo);
}

TEST_F(PropertiesTest, ModeIsKeptWhileAConnectionExists) {
    AddPeer();
    // With a connection open, the new mode is ignored without an exception, so a caller has to
    // read Mode back to find out.
    control->SetMode(ClientSingleConnection);
    EXPECT_EQ(control->Mode(), ServerMultiConnection);
}

TEST_F(PropertiesTest, RegistryReportsItsErrors) {
    // Turns a thrown error into "number description" text and a call without an error into an
    // empty string, so that both can be compared in one line.
    const auto errorOf = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const OlControllerError& e) {
            return QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
        }
        return QString();
    };
    // The count is taken before the refused Register, to show that it throws without leaving a
    // trace line.
    const int linesBefore = static_cast<int>(TraceLines().size());
    EXPECT_EQ(errorOf([&] { control->Register(5, 7); }), QStringLiteral("9 Subscript out of range"));
    EXPECT_EQ(TraceLines().size(), linesBefore);

    control->Register(5, StringType);
    // Registering id 5 again replaces its type. The third argument makes the variable buffered,
    // which Update requires: id 12 lacks it and is refused below.
    control->Register(5, LongType, true);
    control->Register(12, StringType);
    EXPECT_EQ(errorOf([&] { control->Update(5, 42); }), QString());
    EXPECT_EQ(errorOf([&] { control->Update(12, 1); }),
              QStringLiteral("%1 Variable 12 not buffered").arg(VariableNotBuffered));
    EXPECT_EQ(errorOf([&] { control->Update(13, 1); }),
              QStringLiteral("%1 Variable 13 not registered").arg(VariableNotFound));
    // An unknown id is an exception in Update, but Unregister only writes it to the trace.
    EXPECT_EQ(errorOf([&] { control->Unregister(14); }), QString());
    EXPECT_EQ(CountTrace("D OlController::Update:Variable [5] = 42"), 1);
    EXPECT_EQ(CountTrace("E OlController::Unregister:Variable 14 not registered"), 1);
    EXPECT_EQ(CountTrace("variable [5] registered as Long"), 1);
}

TEST_F(PropertiesTest, WarningLevelWritesShortLinesAndBuildsBooleansAndEmptyValues) {
    control->SetTraceMode(TraceWarning);
    // SetUp ran at the dump level, so the file is removed after the level changes. What it holds
    // later was written at the new level.
    QFile::remove(tracePath);
    TestPeer& peer = AddPeer();
    control->BeginCommand(1, SetVariables);
    control->AddParameter(1, 9, 1.5);
    control->AddParameter(1, 10, true);
    control->AddParameter(1, 11, QVariant::fromValue<qint16>(-2));
    control->EndCommand(1);
    // The length 1B is 27: 5 for the header, 6 for id 9 and 8 each for ids 10 and 11. The double
    // has no wire form and goes out with length 0. True is FF FF, the 16-bit -1, and -2 is FE FF
    // with the low byte first.
    EXPECT_EQ(peer.Receive(27).toHex(' '),
              Hex("02 1B 00 00 00 09 00 00 00 00 00 0A 00 02 00 00 00 FF FF 0B 00 02 00 00 00 FE FF").toHex(' '));
    control->BeginCommand(99, SetVariables); // no such connection: nothing, not even a trace
    // Lines at this level name no module or procedure, and the accepted connection leaves no line.
    EXPECT_EQ(Bodies(TraceLines()), QStringList({"W parameter id=9 value unsupported"}));
}

TEST_F(PropertiesTest, DebugLevelLinesCarryModuleAndProcedure) {
    control->SetTraceMode(TraceDebug);
    QFile::remove(tracePath);
    control->Register(2, StringType);
    TestPeer& peer = AddPeer();
    // Nothing is in `served`, so the fixture answers id 2 with the empty value it received. That
    // is why the reply has length 0 and the trace shows nothing after "val=".
    peer.Send(Hex("01 0B 00 00 00 02 00 00 00 00 00"));
    EXPECT_EQ(peer.Receive(11), Hex("02 0B 00 00 00 02 00 00 00 00 00"));
    // The list is compared whole and in order. The reply's lines alternate with the request's
    // because the host answers from inside the events. The receive lines written at the dump level
    // are absent here.
    EXPECT_EQ(Bodies(TraceLines()),
              QStringList({"D OlController::Register:variable [2] registered as String",
                           "D OlController::daeManager_Accept:satisfying request with connection 1",
                           "I OlController::Control:Connection [1] established from 127.0.0.1:" +
                               QString::number(peer.Socket().localPort()),
                           "D OlController::m_Connections_Start:Command 1 started  on connection 1",
                           "D OlController::BeginCommand:Command 2 sent on connection 1",
                           "D OlController::m_Connections_Parameter:Parameter id=2 on connection 1",
                           "D OlController::AddParameter:Parameter id=2 val= sent on connection 1",
                           "D OlController::m_Connections_Finish:Command finished on connection 1",
                           "D OlController::EndCommand:Command finish sent on connection 1"}));
}

TEST(TraceLogTest, NothingIsWrittenAtLevelZeroOrWithoutAFolder) {
    TempFolders folders;
    const QString path = folders.programFile(QStringLiteral("quiet.log"));
    remote::SetTraceFile(path);
    remote::SetTraceLevel(TraceNone);
    remote::WriteErrorLine(QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("text"));
    EXPECT_FALSE(QFile::exists(path));
    // The folder "missing" does not exist, so the file cannot be opened even though the level
    // would allow writing.
    remote::SetTraceFile(folders.programFile(QStringLiteral("missing/folder.log")));
    remote::SetTraceLevel(TraceDump);
    remote::WriteErrorLine(QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("text")); // silently skipped
    // The level outlives this test, so it is put back to none for those that follow.
    remote::SetTraceLevel(TraceNone);

    EXPECT_EQ(remote::ValueText(QVariant::fromValue<qint16>(7)), QStringLiteral("7"));
    // An array is shown as a placeholder rather than its bytes, and an invalid value as empty
    // text.
    EXPECT_EQ(remote::ValueText(QByteArray("ab")), QStringLiteral("<Array>"));
    EXPECT_EQ(remote::ValueText(QVariant()), QString());
}

} // namespace strovel::test
