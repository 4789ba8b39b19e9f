/*
 * Exercises the project information window against a real project file and user database. A test
 * passes Show a step that edits and closes the window, then reads the stored values back from the
 * databases and the commands from the unit's log. Whether the window treats the project as new
 * depends on gbNewProject, and the configuration chosen for a new project comes back in
 * gsNewProjectConfig. The last test needs no database and checks the drawn layout instead.
 */
#include "project_fixture.h"
#include "shell/frmproject.h"
#include "users/frmlogin.h"
#include "users/users_fixture.h"

#include "platform/controls/view.h"
#include <QCheckBox>
#include <QDialog>
#include <QLabel>

using namespace strovel;
using namespace strovel::test;

namespace {

// Prepares one project file and two clients. Acme's configuration is among those offered for a new
// project, while Bolt's is deliberately not, so choosing Bolt exercises the fallback.
class ProjectInfoTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        path = MakeProject("Pilot.tsn");
        gdbProject = gwsMain.OpenDatabase(path);
        AddClient("Acme", "Ann", "111", "System Default HD24P KeyKode Test Config");
        AddClient("Bolt", "Bob", "222", "Not A Listed Config");
    }
    void AddClient(const QString& name, const QString& contact, const QString& fax, const QString& config) {
        gdbUser.Execute("INSERT INTO [Clients] ([Name], [Contact], [Fax], [Config Name]) VALUES (?, ?, ?, ?)",
                        {name, contact, fax, config});
    }
    // Shows the window; `step` works it and must close it.
    void Show(std::function<void(frmProject&)> step) {
        // Queued before the window opens, because the step runs while ShowProjectInfoWindow is
        // still in progress. The cast relies on the script matching the form by the name given
        // here.
        script.then("frmProject", [step](controls::Form& form) { step(static_cast<frmProject&>(form)); });
        ShowProjectInfoWindow();
    }
    // Queries the project file by path instead of looking at the form, so it reports what was
    // really saved.
    QString Stored(const QString& field) { return Value(path, "SELECT [" + field + "] FROM [Project]"); }

    QString path;
    WindowScript script{prompts};
};

QStringList Items(const controls::ComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.ListCount(); ++i)
        items << box.List(i);
    return items;
}

} // namespace

// The id and the HD flag decide together. 0x4500 offers the 525i and 625i modes without the flag
// and the 1080 modes with it, whereas 1024 stays at 525i and 625i despite the flag and 16640 gets
// the 1080 modes without it.
TEST_F(ProjectInfoTest, DefaultConfigurationsFollowTheUnitsHardware) {
    gbNewProject = true;
    const struct {
        int16_t hardwareId;
        bool hd;
        const char* modes;
    } cases[] = {
        {4096, false, "NTSC|PAL"},
        {2048, false, "525i/59.94|625i/50"},
        {1024, true, "525i/59.94|625i/50"},
        {0x4500, false, "525i/59.94|625i/50"},
        {0x4500, true, "1080i/50|1080i/59.94|1080p/23.98"},
        {0x6800, true, "1080i/50|1080i/59.94|1080p/23.98"},
        {16640, false, "1080i/50|1080i/59.94|1080p/23.98"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hardwareId);
        gaHardwareID[0] = c.hardwareId;
        gbHDResolution = c.hd;
        QStringList names;
        // The offered names are collected before Cancel closes the window, then looked up in the
        // user database to see which video modes they cover.
        Show([&](frmProject& f) {
            names = Items(f.cmbConfigName);
            f.btnCancel.SetValue(true);
        });
        // The names go into the SQL text unescaped, so a configuration name containing a quote
        // would break this query. DISTINCT and ORDER BY make the result independent of the list's
        // order.
        EXPECT_EQ(Value(gsUserDBPath, "SELECT DISTINCT [Video Mode] FROM [Configurations] WHERE [Name] IN ('" +
                                          names.join("','") + "') ORDER BY [Video Mode]"),
                  c.modes);
    }
    gbHDResolution = false;
}

TEST_F(ProjectInfoTest, NewProjectTakesClientTracksAndAnUpperCaseEpisode) {
    gbNewProject = true;
    Show([&](frmProject& f) {
        EXPECT_TRUE(f.cmbConfigName.Visible());
        EXPECT_EQ(f.cmbClient.Text(), "Acme");
        EXPECT_EQ(f.txtContact.Text(), "Ann");
        EXPECT_EQ(f.cmbConfigName.Text(), "System Default HD24P KeyKode Test Config");
        EXPECT_EQ(f.txtOperator.Text(), "System Administrator");
        EXPECT_FALSE(f.txtOwner.Enabled());
        // A client whose configuration is not offered selects the first one.
        EXPECT_TRUE(f.cmbClient.UserSelect(1));
        EXPECT_EQ(f.txtFax.Text(), "222");
        EXPECT_EQ(f.cmbConfigName.ListIndex(), 0);
        for (char c : std::string("ep"))
            EXPECT_TRUE(f.txtEpisode.UserType(c));
        // Puts the caret between E and P, so typing x gives EXP. The caret must then stand at 2,
        // just after the X, which shows that changing the text to upper case does not throw it to
        // the end.
        f.txtEpisode.UserSelect(1, 0);
        EXPECT_TRUE(f.txtEpisode.UserType('x'));
        EXPECT_EQ(f.txtEpisode.Text(), "EXP");
        EXPECT_EQ(f.txtEpisode.SelStart(), 2);
        // The master's tracks are 1 to 4; 4 and 2 are kept.
        f.chkATrack(1).SetValue(0);
        f.chkATrack(3).SetValue(0);
        f.btnOK.SetValue(true);
    });
    // Tracks are stored as a string of digits in ascending order: clearing 1 and 3 out of 1234
    // leaves 24.
    EXPECT_EQ(Value(path, "SELECT [Audio Tracks] FROM [Daily]"), "24");
    EXPECT_EQ(Stored("Client Name"), "Bolt");
    EXPECT_EQ(Stored("Episode"), "EXP");
    EXPECT_EQ(Stored("Name"), gsNewProjectConfig);
    EXPECT_FALSE(gsNewProjectConfig.isEmpty());
    // Commands may reach the unit after the window has closed, so the log is read once four have
    // arrived.
    ASSERT_TRUE(unit.waitForCommands(4));
    // The first three entries follow the text after each typed key; the fourth repeats the final
    // text.
    EXPECT_EQ(UnitLog(), QStringList({"Window 21 E", "Window 21 EP", "Window 21 EXP", "Window 21 EXP"}));
}

// However a new project's information closes, the project gets the configuration the window shows (the editor
// opened next stores it), and only OK stores what was typed.
TEST_F(ProjectInfoTest, ANewProjectGetsTheShownConfigurationHoweverItsInformationCloses) {
    const struct {
        const char* way;
        std::function<void(frmProject&)> close;
        bool stored;
    } cases[] = {
        {"OK", [](frmProject& f) { f.btnOK.SetValue(true); }, true},
        {"Cancel", [](frmProject& f) { f.btnCancel.SetValue(true); }, false},
        {"the close box", [](frmProject& f) { f.UserClose(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        gbNewProject = true;
        // A stale value, so that a way of closing which sets nothing fails the comparison below.
        gsNewProjectConfig = "left from before";
        QString shown;
        Show([&](frmProject& f) {
            EXPECT_TRUE(f.cmbClient.UserSelect(1));
            shown = f.cmbConfigName.Text();
            // The text differs for each case, so the description stored by the OK run can't pass
            // for one stored by Cancel or the close box.
            f.txtDescription.SetText(c.way);
            c.close(f);
        });
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_EQ(gsNewProjectConfig, shown);
        EXPECT_EQ(Stored("Description") == c.way, c.stored);
    }
    gbNewProject = false;
}

TEST_F(ProjectInfoTest, ExistingProjectShowsItsOwnEmptyFieldsAndCancelStoresNothing) {
    // Contact and fax differ from Bolt's own Bob and 222, so the checks can tell the project's
    // values from the client's defaults.
    gdbProject.Execute("UPDATE [Project] SET [Client Name] = 'Bolt', [Contact] = 'Carl', [Fax] = NULL");
    Show([&](frmProject& f) {
        EXPECT_FALSE(f.cmbConfigName.Visible());
        EXPECT_EQ(f.cmbClient.Text(), "Bolt");
        EXPECT_EQ(f.txtContact.Text(), "Carl");
        EXPECT_EQ(f.txtFax.Text(), "");
        f.txtDescription.SetText("changed");
        f.btnCancel.SetValue(true);
    });
    EXPECT_EQ(Stored("Description"), "");
    EXPECT_EQ(gsNewProjectConfig, "");
    Show([&](frmProject& f) { f.btnOK.SetValue(true); });
    // Saving untouched must not fill in the client's fax; both NULL and an empty string count as
    // empty.
    EXPECT_EQ(Value(path, "SELECT [Fax] IS NULL OR [Fax] = '' FROM [Project]"), "1");
    EXPECT_EQ(Stored("Contact"), "Carl");
}

TEST_F(ProjectInfoTest, OwnerChangeNeedsTheProjectOwnerRightAndAKnownUser) {
    AddUser("JANE", "Jane Doe", giPERM_EDIT_EVENTS);
    AddUser("BOSS", "Big Boss", giPERM_PROJECT_OWNER);
    const auto login = [this](const char* id) {
        script.then("frmLogin", [id](controls::Form& form) {
            auto& l = static_cast<frmLogin&>(form);
            l.txtUserID.SetText(id);
            l.txtPassword.SetText("pw");
            l.btnOK.SetValue(true);
        });
    };
    // The logins are queued inside the step, after the entry for the window itself, and each press
    // of the change button uses one. JANE lacks the right and the owner box stays disabled; BOSS
    // has it and the box opens.
    Show([&](frmProject& f) {
        login("JANE");
        login("BOSS");
        prompts.answerMsgDialog("OK", "Invalid user name for new project owner.");
        f.btnChangeOwner.SetValue(true);
        EXPECT_FALSE(f.txtOwner.Enabled());
        f.btnChangeOwner.SetValue(true);
        ASSERT_TRUE(f.txtOwner.Enabled());
        f.txtOwner.SetText("nobody");
        // The unknown name uses up the message queued above and leaves the window open for another
        // try.
        f.btnOK.SetValue(true);
        EXPECT_TRUE(f.Visible());
        f.txtOwner.SetText("jane");
        f.btnOK.SetValue(true);
    });
    // The owner typed as jane is stored as the user's id, JANE.
    EXPECT_EQ(Stored("User ID"), "JANE");
}

TEST_F(ProjectInfoTest, AFailedSaveKeepsTheWindowOpenWithWhatWasTyped) {
    Show([&](frmProject& f) {
        prompts.answerMsgDialog("OK", "Error saving project info.");
        // The 41-character client name is what makes the save fail; putting Acme back lets the
        // second OK succeed with the description still in place.
        f.cmbClient.UserSetText(QString(41, 'C'));
        f.txtDescription.SetText("typed");
        f.btnOK.SetValue(true);
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.txtDescription.Text(), "typed");
        f.cmbClient.UserSetText("Acme");
        f.btnOK.SetValue(true);
    });
    EXPECT_EQ(Stored("Description"), "typed");
}

TEST(ProjectInfoOnScreen, TracksStandSideBySideBelowTheSentence) {
    frmProject form;
    controls::FormView view(form, true);
    view.dialog()->show();
    auto* sentence = view.find<QLabel>("lblTracks");
    ASSERT_TRUE(sentence);
    // Stays null for the first box, which is compared with the sentence alone; later boxes must
    // also share the row and start to the right of the one before.
    const QWidget* previous = nullptr;
    for (int i = 1; i <= 4; ++i) {
        auto* box = view.find<QCheckBox>(QStringLiteral("chkATrack_%1").arg(i));
        ASSERT_TRUE(box) << i;
        EXPECT_GT(box->y(), sentence->geometry().bottom()) << i;
        if (previous) {
            EXPECT_EQ(box->y(), previous->y()) << i;
            EXPECT_GT(box->x(), previous->geometry().right()) << i;
        }
        previous = box;
    }
}
