/*
 * Keeps the recent project list in gaRecentProjects and mirrors it in the File menu. Changes are
 * made in the array first, and each changed slot is then passed to RefreshRecentProjectEntry, so
 * menu and array stay in step. LoadRecentProjects and SaveRecentProjects move the whole array from
 * and to the user INI, which needs gsUserIniFile to be set.
 */
#include "shell/recent_projects.h"

#include "database/dbfiles.h"
#include "foundation/errors.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "shell/main_window_controls.h"

namespace strovel {

namespace {

const QString kSection = QStringLiteral("Recent Projects");

QString Key(int index) {
    return QStringLiteral("Project") + QString::number(index);
}

int IndexOf(const QString& path) {
    for (int i = 0; i < kRecentProjects; ++i)
        if (gaRecentProjects[i] == path) return i;
    return -1;
}

void FollowFirstEntry(MainWindowControls& w) {
    w.FileSplitter4.SetVisible(w.mnuFileProject(0).Visible());
}

} // namespace

void RefreshRecentProjectEntry(MainWindowControls& w, int index) {
    const QString& path = gaRecentProjects[index];
    controls::Menu& item = w.mnuFileProject(index);
    // Slot 0 is shown as "&1  " plus the path: numbering on screen starts at 1, and the ampersand
    // makes the digit the menu's access key.
    item.SetCaption(path.isEmpty() ? QString()
                                   : QStringLiteral("&") + QString::number(index + 1) + QStringLiteral("  ") +
                                         ShortenPath(path, 40));
    item.SetVisible(!path.isEmpty());
    if (index == 0) FollowFirstEntry(w);
}

void UpdateRecentProjectList(const QString& path, bool remove) {
    MainWindowControls& w = frmMDI();
    try {
        if (!remove) {
            // A path already listed is moved, not duplicated. With A, B, C and C opened again, k
            // is 2: B goes to 2, A to 1, C to 0, giving C, A, B. A new path takes k = 8, so the
            // oldest entry drops out. Counting down copies each entry before it is overwritten.
            int k = IndexOf(gsProjectFile);
            if (k < 0) k = kRecentProjects - 1;
            for (int j = k; j >= 1; --j) {
                gaRecentProjects[j] = gaRecentProjects[j - 1];
                RefreshRecentProjectEntry(w, j);
            }
            gaRecentProjects[0] = gsProjectFile;
            RefreshRecentProjectEntry(w, 0);
        } else {
            // `path` is read only here, before entries shift, so it may refer to an entry of the
            // list itself.
            const int k = IndexOf(path);
            // A path not in the list changes nothing.
            if (k < 0) return;
            // Counting up closes the gap: removing B from A, B, C copies C into slot 1. The last
            // slot is then cleared, as it would otherwise repeat its neighbour.
            for (int j = k; j < kRecentProjects - 1; ++j) {
                gaRecentProjects[j] = gaRecentProjects[j + 1];
                RefreshRecentProjectEntry(w, j);
            }
            gaRecentProjects[kRecentProjects - 1].clear();
            RefreshRecentProjectEntry(w, kRecentProjects - 1);
        }
        FollowFirstEntry(w);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error updating recently open project list."), QString(), QStringLiteral("Main"),
                    QStringLiteral("UpdateRecentProjectList"), e);
    }
}

void LoadRecentProjects() {
    MainWindowControls& w = frmMDI();
    for (int i = 0; i < kRecentProjects; ++i) {
        gaRecentProjects[i] = ReadIni(kSection, Key(i), QString(), gsUserIniFile);
        RefreshRecentProjectEntry(w, i);
    }
}

void SaveRecentProjects() {
    for (int i = 0; i < kRecentProjects; ++i)
        WriteIni(kSection, Key(i), gaRecentProjects[i], gsUserIniFile);
}

} // namespace strovel
