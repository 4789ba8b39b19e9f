#include "platform/error.h"
#include "platform/paths.h"
#include "project_fixture.h"
#include "shell/frmmdi.h"
#include "shell/frmproject.h"
#include "shell/main_window_hooks.h"
#include "shell/project_commands.h"
#include "shell/projects.h"
#include "support/window_driver.h"
#include "users/users_fixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QToolBar>

using namespace strovel;
using namespace strovel::test;

namespace {

// The main window's own handlers on its menus and toolbar, over real project files.
class ProjectMenusTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        gUpdateProject = [](const QString&) { return true; };
        InstallMainWindowHandlers();
        gSaveDesktop = [this] { windows.calls << "SaveDesktop"; };
        frmMDI().EnableProjectMenus(false);
    }
    void TearDown() override {
        gUpdateProject = nullptr;
        gImportWindow = nullptr;
        MainWindowControls& w = frmMDI();
        w.EnableProjectMenus(false);
        w.SetTag(QString());
        ProjectTest::TearDown();
    }
    void AcceptProjectInfo() {
        script.then("frmProject", [](controls::Form& form) { static_cast<frmProject&>(form).btnOK.SetValue(true); });
    }
    // Presses the toolbar button that carries this tool tip.
    static bool PressButton(const QString& toolTip) {
        controls::Toolbar& bar = frmMDI().Toolbar1;
        for (int i = 1; i <= bar.ButtonCount(); ++i)
            if (bar.Buttons(i).ToolTipText() == toolTip) return bar.UserClickButton(i);
        ADD_FAILURE() << "no button " << toolTip.toStdString();
        return false;
    }
    static bool ProjectMenusOn() {
        MainWindowControls& w = frmMDI();
        return w.mnuFileCloseProject.Enabled() && w.mnuFileSaveProject.Enabled() && w.mnuFileNewDaily.Enabled() &&
               w.mnuProjectProduction.Enabled() && w.mnuProjectConfiguration.Enabled() &&
               w.Toolbar1.Buttons(4).Enabled() && w.Toolbar1.Buttons(13).Enabled();
    }
    // Waits (bounded) until the unit has been sent `n` commands: the open's last texts come late.
    void WaitForUnit(size_t n) { EXPECT_TRUE(unit.waitForCommands(n)); }
    QString DirectoriesKey(const char* key) { return ReadIni("Directories", key, "", gsIniFile); }

    WindowScript script{prompts};
};

} // namespace

TEST_F(ProjectMenusTest, FileMenuAndToolbarReachTheProjectOperations) {
    MainWindowControls& w = frmMDI();
    EXPECT_FALSE(w.mnuFileSaveProject.UserClick());

    // File > New Project: the file is made from the master and the project's items come on.
    const QString path = QDir(gsProjectDir).filePath("Feature.tsn");
    prompts.answerFile(path);
    AcceptProjectInfo();
    ASSERT_TRUE(w.mnuFileNewProject.UserClick());
    EXPECT_EQ(prompts.asked().at(0).title, "Select a name for the new Tessan Strovel File");
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(gsProjectFile, path);
    EXPECT_EQ(w.Caption(), "Feature - Tessan Strovel");
    EXPECT_TRUE(ProjectMenusOn());
    EXPECT_EQ(gaRecentProjects[0], path);

    // File > Save Project As: the copy is the open project and heads the list.
    const QString copy = QDir(gsProjectDir).filePath("Copy.tsn");
    prompts.answerFile(copy);
    ASSERT_TRUE(w.mnuFileSaveProject.UserClick());
    EXPECT_EQ(gsProjectFile, copy);
    EXPECT_EQ(gaRecentProjects[1], path);

    // The toolbar's Close and Open do what the menu items do.
    ASSERT_TRUE(PressButton("Close Project"));
    EXPECT_EQ(gsProjectFile, "");
    EXPECT_FALSE(ProjectMenusOn());
    EXPECT_EQ(w.Caption(), "Tessan Strovel");
    prompts.answerFile(path);
    ASSERT_TRUE(PressButton("Open Project"));
    EXPECT_EQ(prompts.asked().back().title, "Select Tessan Strovel File");
    EXPECT_EQ(gsProjectFile, path);
    EXPECT_TRUE(ProjectMenusOn());

    ASSERT_TRUE(w.mnuFileCloseProject.UserClick());
    EXPECT_EQ(gsProjectFile, "");
    EXPECT_FALSE(gdbProject.IsOpen());
    prompts.answerFile(copy);
    ASSERT_TRUE(w.mnuFileOpenProject.UserClick());
    EXPECT_EQ(gsProjectFile, copy);

    // The toolbar's New Project, cancelled, changes nothing.
    prompts.answerFile("");
    ASSERT_TRUE(PressButton("New Project"));
    EXPECT_EQ(gsProjectFile, copy);
}

// A double click on the drawn toolbar's Configuration button: the window system queues both clicks,
// and the second one comes while the first one's editor loads ("Select" lets events run). It is
// dropped: one editor, and the unit's stream stopped and started once around it.
TEST_F(ProjectMenusTest, DoubleClickOnTheConfigurationButtonOpensOneEditor) {
    OpenProject(MakeProject("Pilot.tsn"));
    ASSERT_TRUE(ProjectMenusOn());
    WaitForUnit(6);
    // The main window drawn as it stands (its load, done at the start, is not run again).
    ScopedValue load(frmMDI().Load, decltype(frmMDI().Load)());
    OnScreen screen;
    WindowDriver main(frmMDI());
    auto* bar = qobject_cast<QToolBar*>(main.widget("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    QWidget* button = nullptr;
    for (QAction* action : bar->actions())
        if (action->toolTip() == "Configuration") button = bar->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    windows.calls.clear();
    unit.clearCommands();
    const QPoint at = button->rect().center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QCoreApplication::postEvent(button, new QMouseEvent(type, QPointF(at), QPointF(button->mapToGlobal(at)),
                                                            Qt::LeftButton, held, Qt::NoModifier));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(windows.calls, QStringList({"show frmConfigDetail"}));
    WaitForUnit(3);
    EXPECT_EQ(UnitLog(), QStringList({"Select", "Sense Char", "Broadcasting"}));
}

TEST_F(ProjectMenusTest, ProjectConfigurationHoldsOptionsAndClosingTheWindowClosesTheProject) {
    OpenProject(MakeProject("Pilot.tsn"));
    ASSERT_TRUE(ProjectMenusOn());
    MainWindowControls& w = frmMDI();
    w.mnuToolsSaveCurrentDesktop.SetEnabled(false);
    WaitForUnit(6);
    bool optionsDuringEditor = true;
    windows.onShow["frmConfigDetail"] = [&] { optionsDuringEditor = w.mnuToolsOptions.Enabled(); };
    windows.calls.clear();
    unit.clearCommands();
    ASSERT_TRUE(w.mnuProjectConfiguration.UserClick());
    EXPECT_FALSE(optionsDuringEditor);
    EXPECT_TRUE(w.mnuToolsOptions.Enabled());
    EXPECT_FALSE(w.mnuToolsSaveCurrentDesktop.Enabled());
    EXPECT_EQ(windows.calls, QStringList({"show frmConfigDetail"}));
    EXPECT_EQ(UnitLog(), QStringList({"Select", "Sense Char", "Broadcasting"}));
    windows.calls.clear();
    ASSERT_TRUE(PressButton("Configuration"));
    EXPECT_EQ(windows.calls, QStringList({"show frmConfigDetail"}));
    // An editor that fails is reported, and the held items come back all the same.
    windows.onShow["frmConfigDetail"] = [] { throw StrovelError(3021, "No current record.", "Form_Load"); };
    prompts.answerMsgDialog("OK", "Error opening the project configuration.");
    ASSERT_TRUE(w.mnuProjectConfiguration.UserClick());
    EXPECT_TRUE(w.mnuToolsOptions.Enabled());
    w.mnuToolsSaveCurrentDesktop.SetEnabled(true);

    // The main window's closing closes the open project, saving the desktop first when asked.
    w.mnuToolsSaveDesktopOnExit.SetChecked(true);
    windows.calls.clear();
    MDIForm_QueryUnload();
    EXPECT_EQ(gsProjectFile, "");
    EXPECT_EQ(windows.calls.value(0), "SaveDesktop");
    EXPECT_TRUE(windows.calls.contains("unload frmConfigDetail"));
}

TEST_F(ProjectMenusTest, RecentEntriesOpenTheirFileOrOfferToFindIt) {
    const QString pilot = MakeProject("Pilot.tsn");
    const QString other = MakeProject("Other.tsn");
    const QString gone = QDir(gsProjectDir).filePath("Gone.tsn");
    const QString lost = QDir(gsProjectDir).filePath("Lost.tsn");
    for (const QString& p : {lost, gone, pilot}) {
        gsProjectFile = p;
        UpdateRecentProjectList(QString(), false);
    }
    gsProjectFile.clear();
    MainWindowControls& w = frmMDI();

    ASSERT_TRUE(w.mnuFileProject(0).UserClick());
    EXPECT_EQ(gsProjectFile, pilot);
    EXPECT_EQ(gaRecentProjects[0], pilot);

    // A file that has gone: No takes it out of the list and the entries close up.
    prompts.answerMsgDialog("No", "This project has been moved or deleted.");
    ASSERT_TRUE(w.mnuFileProject(1).UserClick());
    EXPECT_EQ(prompts.asked().back().title, "Open Project Error");
    EXPECT_EQ(gsProjectFile, pilot);
    EXPECT_EQ(gaRecentProjects[1], lost);
    EXPECT_FALSE(w.mnuFileProject(2).Visible());

    // Yes shows the open dialog; the file chosen there opens, whatever it is.
    prompts.answerMsgDialog("Yes", "Do you wish to find this project now?").answerFile(other);
    ASSERT_TRUE(w.mnuFileProject(1).UserClick());
    EXPECT_EQ(prompts.asked().back().title, "Select Tessan Strovel File");
    EXPECT_EQ(gsProjectFile, other);
    EXPECT_EQ(gaRecentProjects[0], other);
    EXPECT_EQ(gaRecentProjects[2], lost);
}

TEST_F(ProjectMenusTest, DailyRollItemsCreateOpenImportAndClose) {
    OpenProject(MakeProject("Pilot.tsn"));
    MainWindowControls& w = frmMDI();
    QStringList imported;
    gImportWindow = [&] { imported << w.Tag(); };

    // Without a daily roll the item is off; the import itself refuses with its message.
    EXPECT_FALSE(w.mnuFileImportDaily.Enabled());
    WaitForUnit(6);
    unit.clearCommands();
    prompts.answerMsgDialog("OK", "You must either create a new daily roll or open an existing one");
    RunProjectCommand(ProjectCommand::ImportDaily);
    EXPECT_TRUE(UnitLog().isEmpty());

    QDir().mkpath(folders.programFile("rolls"));
    const QString roll = folders.programFile("rolls/Day1.dly");
    prompts.answerFile(roll);
    windows.calls.clear();
    ASSERT_TRUE(w.mnuFileNewDaily.UserClick());
    EXPECT_EQ(gsDailyFile, roll);
    // The project's single-take window gives way to the daily roll's.
    EXPECT_EQ(windows.calls, QStringList({"unload frmProdSingle", "show frmProduction"}));
    EXPECT_TRUE(w.mnuFileCloseDaily.Enabled());

    // Import: a cancelled dialog opens nothing and keeps the folder; a chosen file reaches the import
    // window through the main window's Tag. The stream stops around the dialog either way.
    const QString text = folders.programFile("rolls/takes.txt");
    prompts.answerFile("");
    unit.clearCommands();
    ASSERT_TRUE(w.mnuFileImportDaily.UserClick());
    const FileDialogRequest& asked = prompts.asked().back().fileRequest;
    EXPECT_EQ(prompts.asked().back().title, "Select Daily Roll Import File");
    EXPECT_EQ(asked.initialDir, ProgramFolder() + "/Projects");
    EXPECT_FALSE(asked.save);
    EXPECT_TRUE(imported.isEmpty());
    EXPECT_EQ(DirectoriesKey("ImportDir"), "");
    EXPECT_EQ(UnitLog(), QStringList({"Select", "Broadcasting"}));
    prompts.answerFile(text);
    ASSERT_TRUE(w.mnuFileImportDaily.UserClick());
    EXPECT_EQ(imported, QStringList({text}));
    EXPECT_EQ(DirectoriesKey("ImportDir"), folders.programFile("rolls") + "/");

    windows.calls.clear();
    ASSERT_TRUE(w.mnuFileCloseDaily.UserClick());
    EXPECT_EQ(gsDailyFile, "");
    EXPECT_EQ(windows.calls, QStringList({"unload frmProduction"}));
    EXPECT_FALSE(w.mnuFileCloseDaily.Enabled());
    EXPECT_FALSE(w.mnuFileImportDaily.Enabled());

    prompts.answerFile(roll);
    windows.calls.clear();
    ASSERT_TRUE(w.mnuFileOpenDaily.UserClick());
    EXPECT_EQ(gsDailyFile, roll);
    EXPECT_TRUE(gdbDaily.IsOpen());
    EXPECT_EQ(windows.calls, QStringList({"show frmProduction"}));

    // Project > Production/Daily Roll Window and its button bring the open one to the front.
    windows.calls.clear();
    ASSERT_TRUE(w.mnuProjectProduction.UserClick());
    ASSERT_TRUE(PressButton("Production/Daily Roll"));
    EXPECT_EQ(windows.calls, QStringList({"show frmProduction", "show frmProduction"}));

    // Closing the project closes the daily roll with its window.
    ASSERT_TRUE(w.mnuFileCloseProject.UserClick());
    EXPECT_TRUE(windows.calls.contains("unload frmProduction"));
}
