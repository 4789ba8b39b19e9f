/*
 * Checks the list of recently opened projects, the menu entries that show it and its storage in
 * the user's INI file. The list, the menu and gsProjectFile are global, so each test holds a
 * ListGuard that empties them when it ends. SetList and Listed turn the list into short strings,
 * which lets a whole list be written on one line.
 */
#include <gtest/gtest.h>

#include "database/dbfiles.h"
#include "foundation/settings.h"
#include "shell/main_window_controls.h"
#include "shell/recent_projects.h"
#include "support/qt_printers.h"
#include "support/scoped_value.h"
#include "support/temp_folders.h"

using namespace strovel;

namespace {

// Lists as "a b c" (slots joined by blanks, trailing empty slots left out).
QString Listed() {
    QStringList parts(gaRecentProjects.begin(), gaRecentProjects.end());
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts.join(' ');
}

void SetList(const QString& text) {
    gaRecentProjects.fill(QString());
    // The text may hold at most kRecentProjects entries, and an entry cannot contain a blank.
    const QStringList parts = text.split(' ', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i)
        gaRecentProjects[i] = parts[i];
    for (int i = 0; i < kRecentProjects; ++i)
        RefreshRecentProjectEntry(frmMDI(), i);
}

struct ListGuard {
    ~ListGuard() {
        SetList("");
        gsProjectFile.clear();
    }
};

} // namespace

TEST(RecentProjects, MoveToTopDropTheNinthAndRemove) {
    ListGuard guard;
    // The list holds nine: opening j drops i. Paths are compared with case, so A is added beside
    // a, and removing an unlisted x changes nothing.
    struct Case {
        const char* before;
        const char* path; // the opened project, or the entry removed
        bool remove;
        const char* after;
    } cases[] = {
        {"a b c d e f g h i", "d", false, "d a b c e f g h i"},
        {"a b c d e f g h i", "j", false, "j a b c d e f g h"},
        {"", "a", false, "a"},
        {"a b", "A", false, "A a b"},
        {"a b c d e f g h i", "i", true, "a b c d e f g h"},
        {"a b c d e f g h i", "a", true, "b c d e f g h i"},
        {"a b c", "b", true, "a c"},
        {"a", "a", true, ""},
        {"a b", "x", true, "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + (c.remove ? " remove " : " open ") + c.path);
        SetList(c.before);
        // An opened project reaches the list through gsProjectFile; only a removal names its path
        // in the call.
        gsProjectFile = c.remove ? QString() : QString(c.path);
        UpdateRecentProjectList(c.remove ? QString(c.path) : QString(), c.remove);
        EXPECT_EQ(Listed(), c.after);
        MainWindowControls& w = frmMDI();
        for (int i = 0; i < kRecentProjects; ++i)
            EXPECT_EQ(w.mnuFileProject(i).Visible(), !gaRecentProjects[i].isEmpty()) << i;
        EXPECT_EQ(w.FileSplitter4.Visible(), !gaRecentProjects[0].isEmpty());
    }
}

TEST(RecentProjects, CaptionsShortenLongPathsButKeepThemWhole) {
    ListGuard guard;
    const QString longPath = "/home/operator/transfers/2026/feature/reel-one/Pilot.tsn";
    gsProjectFile = "/p/Short.tsn";
    UpdateRecentProjectList(QString(), false);
    gsProjectFile = longPath;
    UpdateRecentProjectList(QString(), false);
    MainWindowControls& w = frmMDI();
    // Folders in the middle give way to dots, here operator, transfers and 2026; the digit is the
    // slot plus one.
    EXPECT_EQ(w.mnuFileProject(0).Caption(), "&1  /home/.../feature/reel-one/Pilot.tsn");
    EXPECT_EQ(w.mnuFileProject(1).Caption(), "&2  /p/Short.tsn");
    EXPECT_EQ(gaRecentProjects[0], longPath);
}

TEST(RecentProjects, TheListIsKeptInTheUserIni) {
    ListGuard guard;
    test::TempFolders folders;
    test::ScopedValue<QString> userIni(gsUserIniFile, folders.programFile("JANE.INI"));
    SetList("/p/a.tsn /p/b.tsn");
    SaveRecentProjects();
    // Keys count from zero, so Project1 is the second entry.
    EXPECT_EQ(ReadIni("Recent Projects", "Project1", "?", gsUserIniFile), "/p/b.tsn");
    // The default "?" would come back for a missing key; the empty result shows that unused slots
    // are written too.
    EXPECT_EQ(ReadIni("Recent Projects", "Project8", "?", gsUserIniFile), "");
    SetList("");
    LoadRecentProjects();
    EXPECT_EQ(Listed(), "/p/a.tsn /p/b.tsn");
    EXPECT_TRUE(frmMDI().mnuFileProject(1).Visible());
    EXPECT_TRUE(frmMDI().FileSplitter4.Visible());
}
