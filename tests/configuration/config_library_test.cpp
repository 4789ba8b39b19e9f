/*
 * Drives the configuration library list, its editor and the chooser against the databases, with
 * scripted answers in place of a user. A configuration has two rows in [Configurations], one for
 * each device slot, so a full save or delete counts 2 or 0. Most tests set gaHardwareID before
 * loading a form, because the unit decides which configurations are offered. They then move the
 * list's recordset to a row, queue the expected prompt and call the form's method, in that order,
 * since the prompt is answered while the method runs.
 */
#include "config_fixture.h"

#include "configuration/config_apply.h"
#include "configuration/frmloadconfig.h"
#include "platform/controls/view.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace strovel::test {

class ConfigLibrary : public ConfigTest {
protected:
    // Stores the settings of `from` under a new name by saving the editor's copy. The editor is
    // released and `library` reset afterwards, so that the next form starts afresh. ASSERT_TRUE
    // returns from this helper alone: the calling test goes on.
    void AddCopy(const QString& name, const QString& from) {
        frmConfigDetail& f = OpenLibraryEditor(from, true);
        f.txtConfigName.SetText(name);
        ASSERT_TRUE(f.SaveBothSlots());
        ReleaseConfigDetail();
        library.reset();
    }
    // Reads column 0 from top to bottom, so an index in the result is also the grid row of that
    // name.
    QStringList ListedNames(frmConfig& list) {
        QStringList names;
        for (int row = 0; row < list.tdgConfig.RowCount(); ++row)
            names << list.tdgConfig.CellValue(row, 0).toString();
        return names;
    }
    long Rows(const QString& name) {
        return Count(gdbUser, "SELECT COUNT(*) FROM [Configurations] WHERE [Name] = ?", {name});
    }
};

TEST_F(ConfigLibrary, ListsTheFamilyOfTheCurrentUnitWithItsCaption) {
    gaHardwareID = {4096, 4096};
    frmConfig list;
    list.LoadForm();
    EXPECT_EQ(list.Caption(), "NTSC/PAL System Configurations");
    const QStringList names = ListedNames(list);
    // An empty list would let the loop below pass without checking a single name.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names)
        EXPECT_TRUE(name.contains("NTSC") || name.contains("PAL")) << name.toStdString();
    // Comparing the list with its own sorted copy checks the order without fixing which
    // configurations are stored.
    EXPECT_EQ(names, [&] {
        QStringList sorted = names;
        sorted.sort(Qt::CaseInsensitive);
        return sorted;
    }());
    EXPECT_TRUE(list.Toolbar1.Visible());
    EXPECT_EQ(list.btnEdit.Caption(), "Edit");
}

TEST_F(ConfigLibrary, NameColumnShowsItsCaptionAndTheLongestName) {
    gaHardwareID = {4096, 4096};
    frmConfig list;
    list.LoadForm();
    controls::FormView view(list, true);
    auto* table = view.find<QTableView>("tdgConfig");
    ASSERT_NE(table, nullptr);
    const QFontMetrics metrics = table->fontMetrics();
    QStringList texts = ListedNames(list);
    ASSERT_FALSE(texts.isEmpty());
    // The heading is measured together with the names, since it can be the widest text.
    texts << "Configuration Name";
    const int column = table->horizontalHeader()->sectionSize(0);
    for (const QString& text : texts)
        EXPECT_LT(metrics.horizontalAdvance(text), column) << text.toStdString();
    // With short names the column still fills the window.
    EXPECT_GE(column, controls::TwipsToPixelsX(list.Width()) - controls::TwipsToPixelsX(600) - 1);
}

TEST_F(ConfigLibrary, WithoutTheRightTheListIsForViewingOnly) {
    // Assigned rather than added, so this is the one right held while the list loads.
    glPermission = giPERM_PROJECT_CONFIGS;
    frmConfig list;
    list.LoadForm();
    EXPECT_TRUE(list.Caption().endsWith(" (Read Only)"));
    EXPECT_FALSE(list.Toolbar1.Visible());
    EXPECT_EQ(list.btnEdit.Caption(), "View");
    const long before = Count(gdbUser, "SELECT COUNT(*) FROM [Configurations]");
    // Minus and plus go to the form as keys; the equal row counts show that neither deletes nor
    // adds a configuration here.
    int16_t key = '-';
    list.UserKeyPress(key);
    key = '+';
    list.UserKeyPress(key);
    EXPECT_EQ(Count(gdbUser, "SELECT COUNT(*) FROM [Configurations]"), before);
}

TEST_F(ConfigLibrary, DeleteRefusesSystemDefaultsAndRemovesRowsWithTheirWindows) {
    AddCopy("A delete me", kNtsc);
    AddCopy("B keep", kNtsc);
    AddCopy("C keep", kPal);
    gaHardwareID = {4096, 4096};
    frmConfig list;
    list.LoadForm();
    // A system default.
    list.dbConfig.Recordset().FindFirst("[Name] = ?", {kNtsc});
    // DeleteRecord takes no name and works on the current row, so the recordset is moved and
    // synced before each new target.
    list.dbConfig.Sync();
    prompts.answerMsgDialog("OK", "System Default configurations cannot be deleted.");
    list.DeleteRecord();
    EXPECT_EQ(Rows(kNtsc), 2);
    // Cancelled, then confirmed.
    list.dbConfig.Recordset().FindFirst("[Name] = ?", {"A delete me"});
    list.dbConfig.Sync();
    prompts.answerMsgDialog("Cancel", "Delete Configuration:  A delete me ?");
    list.DeleteRecord();
    // Cancel must leave the rows of both slots. The recordset has not moved either, so the second
    // call below asks about the same configuration.
    EXPECT_EQ(Rows("A delete me"), 2);
    prompts.answerMsgDialog("OK", "Delete Configuration:  A delete me ?");
    list.DeleteRecord();
    EXPECT_EQ(Rows("A delete me"), 0);
    // A sum of two counts is 0 only when both are, so neither slot may leave windows behind
    // without a configuration.
    EXPECT_EQ(WindowsOf("A delete me", 0) + WindowsOf("A delete me", 1), 0);
    // This copy came from the same source as the deleted one, so its windows show that the
    // deletion goes by configuration name.
    EXPECT_GT(WindowsOf("B keep", 0), 0);
    // AbsolutePosition counts from 0, so 1 means the second of the rows that remain.
    EXPECT_EQ(list.dbConfig.Recordset().AbsolutePosition(), 1) << "the second row is current";
}

TEST_F(ConfigLibrary, EditOfASystemDefaultOffersACopy) {
    gaHardwareID = {4096, 4096};
    frmConfig list;
    list.LoadForm();
    list.dbConfig.Recordset().FindFirst("[Name] = ?", {kPal});
    list.dbConfig.Sync();
    // After No the call has to end by itself: no editor window has been queued at this point.
    prompts.answerMsgDialog("No", "System Default configurations cannot be edited.");
    list.EditRecord();
    prompts.answerMsgDialog("Yes", "Would you like to create a new copy of this configuration?");
    // Runs inside EditRecord while the editor is open. The cast holds because the callback is
    // registered under the editor's own window name.
    prompts.answerWindow(frmConfigDetail::kName, [](ModalWindow& w) {
        auto* editor = static_cast<frmConfigDetail*>(controls::FormOfModalWindow(w));
        EXPECT_EQ(editor->Caption(), "Add System Configuration");
        // The copy takes over the source's video mode but not its name, so a name is typed before
        // OK.
        EXPECT_EQ(editor->txtConfigName.Text(), "");
        EXPECT_EQ(editor->cmbVideoMode.Text(), "PAL");
        editor->txtConfigName.SetText("My PAL");
        editor->btnOK.SetValue(true);
        return 0;
    });
    list.EditRecord();
    EXPECT_EQ(Rows("My PAL"), 2);
    EXPECT_EQ(list.dbConfig.Recordset()["Name"].toString(), "My PAL");
    EXPECT_FALSE(ConfigDetailExists());
}

// A configuration saved from the library is its current and highlighted row: after OK, and after Apply
// also when the editor is then cancelled.
TEST_F(ConfigLibrary, TheSavedConfigurationIsTheCurrentHighlightedRow) {
    gaHardwareID = {4096, 4096};
    // The hook is a static member of the editor, set before its Apply button is pressed.
    frmConfigDetail::ApplyConfiguration = ApplyConfiguration;
    frmConfig list;
    list.LoadForm();
    // Sets both the current cell and the highlight, which the grid keeps apart. A missing name
    // gives index -1 and stops the lambda before it touches the grid.
    const auto pickRow = [&](const QString& name) {
        const int row = int(ListedNames(list).indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        list.tdgConfig.UserSelectCell(row, 0);
        list.tdgConfig.UserSetSelection({row});
    };
    // Three states have to agree: the recordset's record, the grid's current row and the
    // highlight. The highlight must be exactly one range of one row, so row 3 gives {{3, 3}}.
    const auto expectCurrent = [&](const QString& name) {
        dao::Recordset& rs = list.dbConfig.Recordset();
        EXPECT_EQ(rs["Name"].toString(), name);
        const int row = int(ListedNames(list).indexOf(name));
        EXPECT_EQ(list.tdgConfig.Row(), row) << name.toStdString();
        EXPECT_EQ(list.tdgConfig.SelectedRanges(), (std::vector<std::pair<int, int>>{{row, row}}))
            << name.toStdString();
    };
    struct Case {
        const char* name;
        const char* closeWith; // the editor's buttons after the name: Apply, then this one
    };
    for (const Case& c : {Case{"Copied with OK", "OK"}, Case{"Applied then cancelled", "Cancel"}}) {
        // Each case starts from the PAL row; otherwise the row saved by the case before would
        // still be current.
        pickRow(kPal);
        prompts.answerWindow(frmConfigDetail::kName, [&](ModalWindow& w) {
            auto* editor = static_cast<frmConfigDetail*>(controls::FormOfModalWindow(w));
            editor->txtConfigName.SetText(c.name);
            if (QLatin1String(c.closeWith) == "OK") {
                editor->btnOK.SetValue(true);
            } else {
                editor->btnApply.SetValue(true);
                EXPECT_TRUE(ListedNames(list).contains(c.name)) << "the list shows it at once";
                editor->btnCancel.SetValue(true);
            }
            return 0;
        });
        list.AddRecord();
        // Cancel after Apply takes nothing back: both rows stay stored.
        EXPECT_EQ(Rows(c.name), 2);
        expectCurrent(c.name);
    }
}

TEST_F(ConfigLibrary, ChooserOffersTheFamilyAndReturnsTheChoice) {
    AddCopy("HD one", kNtsc);
    // Only the row of device 1 changes, which leaves one configuration with two standards.
    gdbUser.Execute("UPDATE [Configurations] SET [Video Mode] = '1080i/50' WHERE [Name] = 'HD one' AND [Device] = 1");
    struct Case {
        int hardware;
        bool hd;
        bool offersHdOne;
    };
    // By either row: the Encoder row is NTSC, the Glimmercast row 1080i/50.
    for (const Case& c : {Case{4096, true, true}, Case{0x4500, false, false}, Case{0x4500, true, true}}) {
        gaHardwareID = {int16_t(c.hardware), int16_t(c.hardware)};
        gbHDResolution = c.hd;
        frmLoadConfig chooser;
        chooser.LoadForm();
        EXPECT_EQ(chooser.cmbConfigName.FindItem("HD one") >= 0, c.offersHdOne) << c.hardware << c.hd;
        EXPECT_EQ(chooser.cmbConfigName.ListIndex(), 0);
        const QString first = chooser.cmbConfigName.List(0);
        chooser.btnOK.SetValue(true);
        // Tag carries the answer: OK puts the chosen name there, and Cancel on the same form
        // empties it again.
        EXPECT_EQ(chooser.Tag(), first);
        chooser.btnCancel.SetValue(true);
        EXPECT_EQ(chooser.Tag(), "");
    }
    gbHDResolution = false;
    // Nothing fits: the message, and an empty answer before the dialog shows.
    gaHardwareID = {4096, 4096};
    // The statement deletes rows, not whole configurations, so "HD one" keeps its 1080i/50 row.
    // That row does not fit 4096, and the chooser finds nothing.
    gdbUser.Execute("DELETE * FROM [Configurations] WHERE [Video Mode] IN ('NTSC', 'PAL')");
    frmLoadConfig chooser;
    prompts.answerMsgDialog("OK", "There are no system configurations that match");
    chooser.LoadForm();
    EXPECT_FALSE(chooser.Loaded());
    EXPECT_EQ(chooser.Tag(), "");
}

TEST_F(ConfigLibrary, WindowListFollowsTheGroupSwitches) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    gaHardwareID = {1024, 1024};
    for (int slot = 0; slot < 2; ++slot) {
        for (auto* box : {&f.chkFilm(slot), &f.chkProduction(slot), &f.chkFieldProd(slot), &f.chkCDL(slot)})
            box->SetValue(0);
        const int core = f.tdgWindows(slot).RowCount();
        f.chkFilm(slot).SetValue(1);
        const int withFilm = f.tdgWindows(slot).RowCount();
        EXPECT_GE(withFilm, core);
        // A value of 2 counts as off, so the list must fall back to the core count although the
        // box is not 0.
        f.chkFilm(slot).SetValue(2);
        EXPECT_EQ(f.tdgWindows(slot).RowCount(), core) << "a greyed switch adds nothing";
        f.chkFilm(slot).SetValue(1);
        // The selected window stays selected.
        f.dbWindows(slot).Recordset().MoveLast();
        f.dbWindows(slot).Sync();
        // Kept by name, because the windows the CDL switch adds can change row numbers.
        const QString selected = f.dbWindows(slot).Recordset()["Name"].toString();
        f.chkCDL(slot).SetValue(1);
        EXPECT_EQ(f.dbWindows(slot).Recordset()["Name"].toString(), selected);
    }
    gaHardwareID = {4096, 4096};
    // Setting gaHardwareID does not rebuild the list by itself. The loop below walks a clone,
    // which leaves the list's own current record where it is.
    f.RefreshWindowList(0);
    auto rs = f.dbWindows(0).Recordset().Clone();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        EXPECT_LT(rs["Number"].toInt(), 15);
    EXPECT_FALSE(f.txtTextMessage2(0).Visible());
}

TEST_F(ConfigLibrary, AFailedStagingKeepsTheStoredWindows) {
    AddCopy("Staged", kNtsc);
    // Makes the windows of "Staged" differ from those of its source, so that storing the wrong set
    // would show in the counts.
    gdbUser.Execute("DELETE * FROM [Character Windows] WHERE [Config Name] = 'Staged' AND [Number] > 20");
    const long windows0 = WindowsOf("Staged", 0), windows1 = WindowsOf("Staged", 1);
    // Another configuration's windows are staged when the staging of "Staged" fails.
    OpenLibraryEditor(kNtsc, false);
    ReleaseConfigDetail();
    // Releasing the editor leaves its windows in the temp table, which is the leftover this test
    // needs.
    const long otherStaged = Count(gdbSystem, "SELECT COUNT(*) FROM [Character Windows Temp]");
    // With the source table renamed, the next opening cannot read the windows of "Staged", and its
    // staging fails.
    gdbUser.RenameTable("Character Windows", "Windows Away");
    frmConfigDetail& f = OpenLibraryEditor("Staged", false);
    EXPECT_EQ(Count(gdbSystem, "SELECT COUNT(*) FROM [Character Windows Temp]"), otherStaged);
    // The table is back before the save. The temp table still holds the other configuration's
    // windows, and the save must not store those under "Staged".
    gdbUser.RenameTable("Windows Away", "Character Windows");
    ASSERT_TRUE(f.SaveBothSlots());
    EXPECT_EQ(WindowsOf("Staged", 0), windows0);
    EXPECT_EQ(WindowsOf("Staged", 1), windows1);
    EXPECT_EQ(WindowsOf(kNtsc, 0) + WindowsOf(kNtsc, 1), otherStaged);
}

// The descriptions stored with the modes, telecine types and setups are data: an "&" in them shows as it stands.
TEST_F(ConfigLibrary, StoredDescriptionsShowTheirAmpersands) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    controls::FormView view(f, true);
    for (controls::Label* label : {&f.lblModeDesc, &f.lblTelecineDescription, &f.lblTelecineSetupDescription}) {
        // In a caption "&" can mark an access key. Here the widget must hold it once, neither
        // dropped nor doubled, also when the caption changes after the view is built.
        label->SetCaption("R&D Bay");
        EXPECT_EQ(view.find<QLabel>(label->objectName())->text(), "R&D Bay") << label->objectName().toStdString();
    }
}

} // namespace strovel::test
