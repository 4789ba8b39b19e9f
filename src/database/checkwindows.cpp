/*
 * Repairs the character windows of one database in a fixed series of steps that share one
 * WindowCheck object. The indexes are built first because the later passes seek through them, then
 * the tables are opened and the configuration rows are read into memory. The first pass walks
 * configurations against templates, the second walks windows against templates, and the third
 * walks windows against the rows in memory. The passes record additions and deletions in two
 * flags, from which the closing message is chosen. CheckWindows drives the steps, reports failures
 * and closes the tables in either case.
 */
#include "database/checkwindows.h"

#include <QSet>
#include <vector>

#include "database/configwindows.h"
#include "database/dbfiles.h"
#include "database/frmprogress.h"
#include "database/keepinstep.h"
#include "foundation/errors.h"
#include "foundation/msgdialog.h"
#include "foundation/settings.h"
#include "platform/pump.h"
#include "platform/vb.h"

namespace strovel {

namespace {

// The same table name serves the database being checked and the templates in the system database.
const QString kWindows = QStringLiteral("Character Windows");

// One row of the configuration table: its name (compared without regard to case) and device.
struct ConfigurationRow {
    // Holds the folded key from NameKey, so it may be compared only with another such key.
    QString name;
    QVariant device;
};

// Folding makes "Main" and "MAIN" the same key. A null name gives an empty key and so equals an
// empty name.
QString NameKey(const QVariant& name) {
    return name.toString().toCaseFolded();
}

// A null device matches nothing, not even another null, so a window without a device finds no
// owner in the third pass.
bool SameDevice(const QVariant& a, const QVariant& b) {
    return !a.isNull() && !b.isNull() && a.toInt() == b.toInt();
}

// A progress value: the check keeps its counts in 16 bits and fails on a larger one.
int Count16(long count) {
    return vb::CInt(static_cast<double>(count));
}

// Carries the open tables, the configuration list and the result flags from step to step. The
// passes depend on OpenTables having run, and they move the current row and change the index of
// the shared recordsets, so each one sets its own starting point.
class WindowCheck {
public:
    WindowCheck(dao::Database db, bool project) : db_(std::move(db)), project_(project) {}

    // The steps of one run, in order.
    void MakeIndexes();
    void OpenTables();
    void CheckMissingWindows();
    void CheckWindowsWithoutTemplate();
    void CheckWindowsWithoutConfiguration();
    void TellUser();
    // Closing work, also after a failure.
    void Close();

private:
    QString Caption(const QString& start) const {
        return start + (project_ ? QStringLiteral("project ... ") : QStringLiteral("System Configurations ... "));
    }
    bool HasConfigurationRow(const QVariant& name, const QVariant& device) const;
    // Applies the length rule to the window being edited or added.
    static void ForceLength(dao::Recordset& window, const QString& outputVideoStd);

    dao::Database db_;
    bool project_;
    dao::Recordset templates_, configurations_, windows_;
    std::vector<ConfigurationRow> allConfigurations_;
    frmProgress progress_;
    bool added_ = false;
    bool deleted_ = false;
};

void WindowCheck::MakeIndexes() {
    RecreateFirstIndex(db_);
    RecreateIndex(db_, kWindows, QStringLiteral("WindName"), {"Name", "Device"});
    // The second pass looks up templates by window name and device, so the system database needs
    // this index as well.
    RecreateIndex(gdbSystem, kWindows, QStringLiteral("WindName"), {"Name", "Device"});
}

void WindowCheck::OpenTables() {
    const QString table = project_ ? QStringLiteral("Configuration") : QStringLiteral("Configurations");
    templates_ = gdbSystem.OpenRecordset(kWindows, dao::dbOpenTable);
    // Only the device-0 rows drive the first pass, so a configuration that also has a device-1 row
    // is not visited twice. The device of each window comes from the template instead.
    configurations_ = db_.OpenRecordset("SELECT * FROM [" + table + "] WHERE [Device] = 0", dao::dbOpenDynaset);
    windows_ = db_.OpenRecordset(kWindows, dao::dbOpenTable);
    // The rows of all devices are kept in memory, because both the first and the third pass ask
    // whether a name and device pair exists.
    dao::Recordset all = db_.OpenRecordset(table, dao::dbOpenTable);
    for (Rewind(all); !all.Eof(); all.MoveNext())
        allConfigurations_.push_back({NameKey(all["Name"]), all["Device"]});
    all.Close();
}

bool WindowCheck::HasConfigurationRow(const QVariant& name, const QVariant& device) const {
    const QString key = NameKey(name);
    for (const ConfigurationRow& row : allConfigurations_)
        if (row.name == key && SameDevice(row.device, device)) return true;
    return false;
}

void WindowCheck::ForceLength(dao::Recordset& window, const QString& outputVideoStd) {
    const QVariant number = window["Number"];
    if (number.isNull()) return;
    const int length = ForcedWindowLength(number.toInt(), outputVideoStd);
    // A negative result leaves the length alone. The value goes into the row being edited, so the
    // caller's Update has to follow.
    if (length >= 0) window.SetField("Length", length);
}

// First pass: missing windows added, existing ones refreshed, duplicates of a window deleted.
void WindowCheck::CheckMissingWindows() {
    progress_.InitProgress(Count16(configurations_.RecordCount() + 1), 0,
                           Caption(QStringLiteral("Checking for missing character windows in ")));
    PumpEvents();
    // This order serves the Seek by configuration, window name and device, and it also puts
    // duplicates next to each other.
    windows_.SetIndex("First");
    for (Rewind(configurations_); !configurations_.Eof(); configurations_.MoveNext()) {
        progress_.IncProgress(QString());
        const QVariant name = configurations_["Name"];
        const QString outputVideoStd = configurations_["Output Video Std"].toString();
        for (Rewind(templates_); !templates_.Eof(); templates_.MoveNext()) {
            const QVariant windowName = templates_["Name"];
            const QVariant device = templates_["Device"];
            windows_.Seek("=", {name, windowName, device});
            if (windows_.NoMatch()) {
                // A device without a configuration row gets no windows: the orphan pass would only
                // delete them again.
                if (!HasConfigurationRow(name, device)) continue;
                added_ = true;
                AddTemplateWindow(windows_, templates_, name,
                                  [&](dao::Recordset& window) { ForceLength(window, outputVideoStd); });
                continue;
            }
            // An existing window takes over just the two ignore flags and the forced length; its
            // other columns keep what is stored.
            windows_.Edit();
            windows_.SetField("Ignore", templates_["Ignore"]);
            windows_.SetField("Ignore1", templates_["Ignore1"]);
            ForceLength(windows_, outputVideoStd);
            windows_.Update();
            // The window the lookup found is the first of its key; the rest of the run are duplicates.
            for (windows_.MoveNext(); !windows_.Eof(); windows_.MoveNext()) {
                // Equal keys lie together, so the first row that differs in one of the three parts
                // ends the run.
                if (NameKey(windows_["Config Name"]) != NameKey(name) ||
                    NameKey(windows_["Name"]) != NameKey(windowName) || !SameDevice(windows_["Device"], device))
                    break;
                deleted_ = true;
                // The loop's MoveNext leaves the deleted row. Of three windows with the same key
                // the first stays and two go.
                windows_.Delete();
            }
        }
    }
}

// Second pass: windows whose name and device match no template.
void WindowCheck::CheckWindowsWithoutTemplate() {
    progress_.InitProgress(Count16(windows_.RecordCount()), 0,
                           Caption(QStringLiteral("Checking for orphan Character windows in ")));
    PumpEvents();
    windows_.SetIndex("WindName");
    Rewind(windows_);
    templates_.SetIndex("WindName");
    while (!windows_.Eof()) {
        progress_.IncProgress(QString());
        // The values follow the column order of the WindName index: window name, then device.
        templates_.Seek("=", {windows_["Name"], windows_["Device"]});
        if (templates_.NoMatch()) {
            deleted_ = true;
            windows_.Delete();
        }
        windows_.MoveNext();
    }
}

// Third pass, unless the program INI switches it off: windows of no configuration row.
void WindowCheck::CheckWindowsWithoutConfiguration() {
    // A missing entry counts as "Yes" and the case does not matter; any other value skips the
    // pass.
    if (ReadIni("General", "CheckWindows", "Yes", gsIniFile).toUpper() != QStringLiteral("YES")) return;
    const QString caption = Caption(QStringLiteral("Checking for orphan Character windows in "));
    // A project's bar advances for each configuration row compared, the other bar for each window.
    // The doubled count must itself fit in 16 bits.
    if (project_)
        progress_.InitProgress(Count16(2 * windows_.RecordCount()), 0, caption);
    else
        progress_.InitProgress(100, 0, caption);
    PumpEvents();
    int16_t counter = 0;
    for (Rewind(windows_); !windows_.Eof(); windows_.MoveNext()) {
        if (!project_) {
            counter = Count16(counter + 1);
            // The bar starts again at windows 100, 200 and so on, before the step is taken.
            // Windows 100 to 199 thus fill its 100 steps exactly, and the caption shows how far
            // the pass has come.
            if (counter % 100 == 0) progress_.InitProgress(100, 0, caption + QString::number(counter));
            progress_.IncProgress(QString());
            PumpEvents();
        }
        const QString configName = NameKey(windows_["Config Name"]);
        const QVariant device = windows_["Device"];
        bool owned = false;
        for (const ConfigurationRow& row : allConfigurations_) {
            // The bar has room for two rows a window; a project with more rows stops it when it is
            // full rather than asking the user to confirm every extra step.
            if (project_ && progress_.prgProgress.Value() < progress_.prgProgress.Max()) {
                progress_.IncProgress(QString());
                PumpEvents();
            }
            if (row.name == configName && SameDevice(row.device, device)) {
                owned = true;
                break;
            }
        }
        // Name and device must both match one and the same row. If the configuration table is
        // empty, no window has an owner and all of them are deleted here.
        if (!owned) {
            deleted_ = true;
            windows_.Delete();
        }
    }
}

void WindowCheck::TellUser() {
    // At most one message appears, and additions take precedence when windows were both added and
    // deleted.
    if (added_)
        MsgDialog("Tessan Strovel has added missing Character windows in this configuration.  Check for proper "
                  "placement of all the character windows",
                  48);
    else if (deleted_)
        MsgDialog("Tessan Strovel has deleted duplicate Character windows in this configuration.  Check for proper "
                  "placement of all the character windows",
                  48);
}

void WindowCheck::Close() {
    CloseRecordsets({&configurations_, &windows_, &templates_});
    progress_.StopProgress();
}

} // namespace

int ForcedWindowLength(int number, const QString& outputVideoStd) {
    // The standard is judged by its first four characters: window 14 gets 40 for a name starting
    // with "1080" and 32 for others, including an empty one. Numbers 14, 34 and 35 are those
    // TextWindowNumber returns.
    if (number != 14 && number != 23 && number != 34 && number != 35) return -1;
    return outputVideoStd.left(4) == QStringLiteral("1080") ? 40 : 32;
}

bool CheckWindows(dao::Database db, bool project) {
    WindowCheck check(std::move(db), project);
    using Step = void (WindowCheck::*)();
    // The order matters: indexes before tables, tables before passes, and the message after the
    // flags are final.
    const Step steps[] = {&WindowCheck::MakeIndexes,
                          &WindowCheck::OpenTables,
                          &WindowCheck::CheckMissingWindows,
                          &WindowCheck::CheckWindowsWithoutTemplate,
                          &WindowCheck::CheckWindowsWithoutConfiguration,
                          &WindowCheck::TellUser};
    bool completed = true;
    for (const Step step : steps) {
        try {
            (check.*step)();
        } catch (const std::exception& error) {
            ReportError("Error checking character window records.", QString(), kConvertModule, "CheckWindows", error);
            // Outside development mode the first failure ends the run, so the message step is
            // skipped too. In development mode the loop goes on and the result stays true.
            if (!gbDevMode) {
                completed = false;
                break;
            }
        }
    }
    // Closing has a try block of its own, so a failure here does not change the result of the
    // steps.
    try {
        check.Close();
    } catch (const std::exception&) {
        // the progress window is gone either way
    }
    return completed;
}

} // namespace strovel
