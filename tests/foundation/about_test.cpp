/*
 * Loads the about box, the splash window and the getting-started prompt as form objects, and
 * checks their captions, buttons, log entries and INI keys. The fixture supplies a program folder,
 * a captured log and a DAO workspace; a test puts databases, registry values or INI keys in place
 * first and then loads the form or calls the function that reads them. Windows that wait for an
 * answer are served by ScriptedPrompts, whose answers have to be queued before the call that opens
 * the window. The path in gsIniFile is global and changes what the splash window shows, so the
 * fixture clears it before and after each test.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "foundation/aboutinfo.h"
#include "foundation/frmabout.h"
#include "foundation/frmsplash.h"
#include "foundation/frmstarthelp.h"
#include "foundation/log_fixture.h"
#include "foundation/regvalues.h"
#include "foundation/settings.h"
#include "platform/controls/view.h"
#include "platform/dao_fixture.h"
#include "strovel_version.h"
#include "support/scripted_prompts.h"

using namespace strovel;

namespace {

// Version rows stored out of key order: the current one is the last by PrimaryKey, not the last stored.
constexpr const char* kSystemSchema = R"sql(
CREATE TABLE "General" ("ID" LONG NOT NULL, "Database Version" TEXT(20) COLLATE NOCASE,
    "Program Version" TEXT(20) COLLATE NOCASE, PRIMARY KEY ("ID"));
INSERT INTO "General" VALUES (2, '0003.0002.0004', NULL);
INSERT INTO "General" VALUES (1, '0001.0001.0000', '1.0.0');
)sql";
// This table has no key to sort by, so the row stored last counts as the current version:
// 0001.0002.0000 here, not 0001.0000.0000.
constexpr const char* kKkidSchema = R"sql(
CREATE TABLE "General" ("Database Version" TEXT(20) COLLATE NOCASE);
INSERT INTO "General" VALUES ('0001.0000.0000');
INSERT INTO "General" VALUES ('0001.0002.0000');
)sql";

class AboutTest : public test::LogTest {
protected:
    // An empty path stands for a program that is still starting. A path left behind by another
    // test would make the splash button visible too early, which is why both the constructor and
    // the destructor clear it.
    AboutTest() { gsIniFile.clear(); }
    ~AboutTest() override { gsIniFile.clear(); }
    QString Program(const QString& name) const { return folders.programFile(name); }
    dao::Workspace ws{"MAINWS"};
};

} // namespace

// Only the revision is padded: 5 becomes 005 and 42 becomes 042, while major and minor stay as
// they are. The database versions go into the text unchanged, with their own leading zeros.
TEST(ProgramVersion, RevisionHasThreeDigits) {
    EXPECT_EQ(ProgramVersionText(3, 2, 5), "3.2.005");
    EXPECT_EQ(ProgramVersionText(1, 0, 42), "1.0.042");
    EXPECT_EQ(AboutVersionLines("3.2.005", "0003.0002.0004", "0001.0000.0000"),
              "Release 3.2.005\nTsanSys Version: 0003.0002.0004\nKKID Version: 0001.0000.0000");
}

// The form gets the system database already open but no path for the other file, so it has to find
// KKID.MDB in the program folder by itself. The expected versions come from the row with ID 2,
// although it was stored first, and from the last row of the table without a key.
TEST_F(AboutTest, AboutBoxShowsTheVersionsOfTheDatabaseFiles) {
    test::MakeDatabase(Program("TsanSys.mdb"), kSystemSchema);
    test::MakeDatabase(Program("KKID.MDB"), kKkidSchema);
    dao::Database system = ws.OpenDatabase(Program("TsanSys.mdb"));

    frmAbout about(ws, system);
    about.LoadForm();
    EXPECT_EQ(about.Caption(), "About Tessan Strovel");
    EXPECT_EQ(about.lblTitle.Caption(), "Tessan Strovel");
    EXPECT_EQ(about.lblVersion.Caption(),
              "Release " + ProgramVersionText() + "\nTsanSys Version: 0003.0002.0004\nKKID Version: 0001.0002.0000");
    EXPECT_EQ(about.cmdSysInfo.Caption(), "&System Info...");
    // Escape both reports that it was handled and unloads the form, which is what writes the
    // second log entry checked below.
    EXPECT_TRUE(about.PressEscape()) << "OK is also the cancel button";
    EXPECT_FALSE(about.Loaded());
    EXPECT_EQ(logBodies(), QStringList({"I Loading", "I Form_UnLoad"}));

    // KKID.MDB is closed again after the read.
    EXPECT_TRUE(QFile::remove(Program("KKID.MDB")));
}

// Both reads fail in different ways: the system table has neither the version column nor a row,
// and KKID.MDB does not exist at all. Each failure is replaced by its own "(not available)", so
// one unreadable file does not stop the form or the other line.
TEST_F(AboutTest, AboutBoxWithoutReadableVersionsStillOpens) {
    test::MakeDatabase(Program("TsanSys.mdb"), "CREATE TABLE \"General\" (\"ID\" LONG, PRIMARY KEY (\"ID\"));");
    dao::Database system = ws.OpenDatabase(Program("TsanSys.mdb"));
    frmAbout about(ws, system);
    about.LoadForm();
    EXPECT_EQ(about.lblVersion.Caption(),
              "Release " + ProgramVersionText() + "\nTsanSys Version: (not available)\nKKID Version: (not available)");
}

TEST_F(AboutTest, AboutBoxReadsTheShippedMasterFiles) {
    const QDir built(STROVEL_BUILD_PROGRAM_DIR);
    // The master files come from a separate build step, so a tree without them skips the test
    // instead of failing it.
    if (!built.exists("TsanSys.mdb") || !built.exists("KKID.MDB"))
        GTEST_SKIP() << "the master database files are not built";
    // In DAO's argument order this is a shared, read-only open, so the test cannot alter the built
    // database.
    dao::Database system = ws.OpenDatabase(built.filePath("TsanSys.mdb"), false, true);
    frmAbout about(ws, system, built.filePath("KKID.MDB"));
    about.LoadForm();
    const QStringList lines = about.lblVersion.Caption().split('\n');
    // This has to be an assertion that ends the test, because the lines at index 1 and 2 are read
    // next.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(QRegularExpression("^TsanSys Version: \\d{4}\\.\\d{4}\\.\\d{4}$").match(lines[1]).hasMatch())
        << lines[1].toStdString();
    EXPECT_TRUE(QRegularExpression("^KKID Version: \\d{4}\\.\\d{4}\\.\\d{4}$").match(lines[2]).hasMatch())
        << lines[2].toStdString();
}

// Goes through the lookup in three stages: no registry entry, an entry that leads to no program
// file, and an entry that names a program which starts. The first two end in the same message to
// the operator and differ only in the logged error.
TEST_F(AboutTest, SystemInfoStartsTheRegisteredProgramOrSaysItIsUnavailable) {
    test::ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK");
    StartSysInfo("frmAbout");
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, "System Information Is Unavailable At This Time");

    CreateNewKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location");
    const auto location = OpenRegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location");
    ASSERT_TRUE(location);
    // The value names a folder that exists but holds no system information program. The lookup
    // therefore gets past the registry and fails at the file, as the second error in the log
    // shows.
    SetValueEx(*location, "MSINFO", REG_SZ, folders.programFolder());
    prompts.answerMsgDialog("OK");
    StartSysInfo("frmAbout");
    EXPECT_EQ(prompts.asked().size(), 2u);

    CreateNewKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    const auto msinfo = OpenRegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    ASSERT_TRUE(msinfo);
    // The location value from the stage before is still present, so this start succeeds only if
    // PATH is used in spite of it. The command /bin/true ends at once and leaves nothing running.
    SetValueEx(*msinfo, "PATH", REG_SZ, "/bin/true");
    StartSysInfo("frmAbout");
    EXPECT_EQ(prompts.asked().size(), 2u) << "the program started: no message";

    // The third start adds its opening entry and no error after it.
    EXPECT_EQ(logBodies(),
              QStringList({"I StartSysInfo", "E System Information Registry Entry Can Not Be Found", "I StartSysInfo",
                           "E System Information File Can Not Be Found", "I StartSysInfo"}));
}

TEST_F(AboutTest, SplashShowsTheVersionAndItsButtonOnlyAfterStartUp) {
    // The fixture has left gsIniFile empty, so this window is loaded as during start-up and must
    // not offer a button.
    frmSplash atStart;
    atStart.LoadForm();
    EXPECT_EQ(atStart.lblVersion.Caption(), "Version " + ProgramVersionText());
    EXPECT_FALSE(atStart.btnOK.Visible());
    EXPECT_EQ(atStart.Image1.Width(), atStart.Width());

    // Setting the path is enough to count as started; the test writes no INI file here.
    gsIniFile = Program("Strovel.ini");
    frmSplash later;
    later.LoadForm();
    EXPECT_TRUE(later.btnOK.Visible());
    // Enter reaches the button, now that it is visible, and unloads the window.
    EXPECT_TRUE(later.PressEnter());
    EXPECT_FALSE(later.Loaded());
}

TEST_F(AboutTest, GettingStartedPromptFollowsItsKey) {
    gsIniFile = Program("Strovel.ini");
    test::ScriptedPrompts prompts;
    for (const char* value : {"", "No", "0"}) {
        // An empty value is not written, so that pass reads the setting without the key in the
        // file. No answer is queued for this loop, since a prompt must not open.
        if (*value) WriteIni("General", "GettingStartedHelp", value, gsIniFile);
        EXPECT_FALSE(ShowGettingStartedIfAsked(nullptr)) << value;
    }

    // Continue without the tick keeps the key, so the prompt comes again at the next start.
    WriteIni("General", "GettingStartedHelp", "yEs", gsIniFile);
    // The callback runs while the prompt is open and acts as the operator. The mixed case in "yEs"
    // shows that the key is compared without regard to case, and the later read shows that it is
    // not rewritten.
    prompts.answerWindow("frmStartHelp", [](ModalWindow& window) {
        auto* prompt = static_cast<frmStartHelp*>(controls::FormOfModalWindow(window));
        EXPECT_EQ(prompt->Caption(), "Help");
        EXPECT_TRUE(prompt->PressEscape());
        return 0;
    });
    EXPECT_TRUE(ShowGettingStartedIfAsked(nullptr));
    EXPECT_EQ(ReadIni("General", "GettingStartedHelp", "", gsIniFile), "yEs");

    // Ticked, either button stops it.
    for (bool showHelp : {false, true}) {
        // Sets the key again, because the pass before has ended with "No" and the prompt would
        // otherwise not open.
        AskForGettingStartedHelp();
        prompts.answerWindow("frmStartHelp", [showHelp](ModalWindow& window) {
            auto* prompt = static_cast<frmStartHelp*>(controls::FormOfModalWindow(window));
            EXPECT_TRUE(prompt->chkLastTime.UserClick());
            // The tick alone decides whether the key changes, so both buttons must leave the same
            // "No" behind.
            EXPECT_TRUE((showHelp ? prompt->btnShowHelp : prompt->btnCancel).UserClick());
            return 0;
        });
        EXPECT_TRUE(ShowGettingStartedIfAsked(nullptr));
        EXPECT_EQ(ReadIni("General", "GettingStartedHelp", "", gsIniFile), "No");
    }
    // One prompt without the tick and two with it; the values in the first loop added none.
    EXPECT_EQ(prompts.asked().size(), 3u);
}

// Controls are found in the view by the names they have on the form, so renaming one breaks the
// lookup here. The about box is loaded before its view is made, and its click is checked through
// to the message.
TEST_F(AboutTest, TheWindowsHaveViewsWhoseButtonsReachTheirHandlers) {
    frmSplash splash;
    controls::FormView splashView(splash);
    EXPECT_TRUE(splashView.find<QLabel>("lblVersion"));

    frmStartHelp prompt;
    controls::FormView promptView(prompt, true);
    ASSERT_TRUE(promptView.find<QCheckBox>("chkLastTime"));
    EXPECT_EQ(promptView.find<QPushButton>("btnCancel")->text(), "Continue");

    test::MakeDatabase(Program("TsanSys.mdb"), kSystemSchema);
    dao::Database system = ws.OpenDatabase(Program("TsanSys.mdb"));
    frmAbout about(ws, system);
    about.LoadForm();
    controls::FormView view(about, true);
    auto* sysInfo = view.find<QPushButton>("cmdSysInfo");
    ASSERT_TRUE(sysInfo);
    test::ScriptedPrompts prompts;
    prompts.answerMsgDialog("OK");
    // Clicks the Qt button, not the form's control, so the message appears only if the view passes
    // the click on to the form's handler. The expected text depends on a registry without system
    // information entries.
    sysInfo->click();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, "System Information Is Unavailable At This Time");
}
