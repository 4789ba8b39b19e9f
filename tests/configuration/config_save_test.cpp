/*
 * Saves, renames, cancels and loads configurations through the editor form, then checks the stored
 * rows, the globals and the prompts. A library configuration lives in the user database, a
 * project's own in the project database; both keep one row per device, 0 for the Encoder and 1 for
 * the Glimmercast, with character windows beside them. The tests open the editor with fixture
 * helpers, change controls, and call SaveBothSlots or press a button. The form's Tag reports the
 * outcome: "1" for a save that counts as done, "2" for a failed save or a library cancel. Answers
 * to message boxes must be queued in prompts before the step that raises them.
 */
#include "config_fixture.h"

#include "configuration/frmloadconfig.h"
#include "devicelink/link_host.h"
#include "foundation/frmmsgdialog.h"
#include "support/scoped_value.h"
#include "support/window_driver.h"

#include <QScopeGuard>

namespace strovel::test {

// The helpers leave the globals and the shared editor form set up for the test, so a test that
// opens the editor a second time calls ReleaseConfigDetail first.
class ConfigSave : public ConfigTest {
protected:
    // Adds a configuration copied from a factory one.
    void AddCopy(const QString& name, const QString& from = kNtsc) {
        // The second argument opens the editor in add mode: the values come from the source
        // configuration, and the save makes new rows under the typed name while the source keeps
        // its own.
        frmConfigDetail& f = OpenLibraryEditor(from, true);
        f.txtConfigName.SetText(name);
        // A failed ASSERT returns from this helper alone, which is why it is void. The calling
        // test then runs on with the editor still open, so its own checks report the missing rows.
        ASSERT_TRUE(f.SaveBothSlots());
        ReleaseConfigDetail();
    }
    // A complete configuration gives 2, one row for each device; 1 would mean that half of the
    // pair was stored.
    long Rows(const QString& name) {
        return Count(gdbUser, "SELECT COUNT(*) FROM [Configurations] WHERE [Name] = ?", {name});
    }
    // The editor of a new project for which no stored configuration was chosen: it says so once as it opens.
    frmConfigDetail& OpenNewProjectWithoutAConfiguration() {
        // These globals are what the editor reads about a project, so they have to be set before
        // it opens. The cleared gsNewProjectConfig stands for "nothing chosen", and the answer is
        // queued ahead of OpenProjectEditor because the message comes up while the form loads.
        gsProjectFile = projectPath;
        gsProjectOwner = "ADMIN";
        gdbProject = gwsMain.OpenDatabase(projectPath);
        gbNewProject = true;
        gsNewProjectConfig.clear();
        gbShowWarnings = false;
        prompts.answerMsgDialog("OK", "No configuration was found for the current device!");
        return OpenProjectEditor();
    }
};

TEST_F(ConfigSave, AddStoresTwoRowsAndTheWindowsOfBothSlots) {
    // Counted before the copy is made, so that the later check on the factory configuration shows
    // its windows were copied and neither moved nor doubled.
    const long factoryWindows = WindowsOf(kNtsc, 0) + WindowsOf(kNtsc, 1);
    AddCopy("Added");
    EXPECT_EQ(Rows("Added"), 2);
    EXPECT_EQ(WindowsOf("Added", 0) + WindowsOf("Added", 1), factoryWindows);
    EXPECT_EQ(WindowsOf(kNtsc, 0) + WindowsOf(kNtsc, 1), factoryWindows);
    EXPECT_EQ(gsConfigCaption, "Added");
}

// What a save writes into each row: after emptying both rows of a stored configuration, a save fills
// every column of the Encoder row but the Glimmercast's own, and every column of the Glimmercast row
// but the Encoder's own; the settings of single controls are the same in both rows.
TEST_F(ConfigSave, EachRowGetsItsUnitsFields) {
    // The columns each row is expected to leave at NULL: the first list for the Encoder's row, the
    // second for the Glimmercast's. A new column that only one unit uses has to be added to the
    // other unit's list.
    const QStringList glimmercastOnly =
        QStringLiteral("TAG Source|ANC Fallback|DownConverter Mode|HDZ Process Mode|HDZ Horiz Filter|HDZ Vert Filter|"
                       "HDZ Parameter File|Capture Mode VTR TC Break|Capture Mode ATR TC Break|Capture Mode TAG Change")
            .split(u'|');
    const QStringList encoderOnly =
        QStringLiteral("CDL ANC Enable|Matte Aspect Ratio|Matte Top Line|Matte Bot Line|Matte PGM Ctrl|Matte MON Ctrl|"
                       "Ink|Audio LTC Time|Audio LTC UB|Telecine Setup|Override Telecine|Telecine Type|Biphase Rate|"
                       "Frame Pulse Handling|KK Play Window|KK Shuttle Window|KK Dropout Delay|TC Play Window|"
                       "TC Shuttle Window|Film TC Jam|Film Delay|Video Delay|Capture Mode Telecine Stop|"
                       "Capture Mode KeyKode Break|Capture Mode Daily Roll Ink In|Capture Mode Daily Roll Ink Out")
            .split(u'|');
    AddCopy("Rows");
    // The editor has to be open before the rows are emptied. Its controls then still hold the
    // loaded values, and the save writes those instead of reading back NULLs.
    frmConfigDetail& f = OpenLibraryEditor("Rows", false);
    QStringList emptied;
    // The three columns left out identify a row: the UPDATE and the queries below find it by Name
    // and Device, so emptying them would lose it.
    for (const auto& field : gdbUser.TableDefs("Configurations").Fields)
        if (field.Name != "Config ID" && field.Name != "Name" && field.Name != "Device")
            emptied << "[" + field.Name + "] = NULL";
    gdbUser.Execute("UPDATE [Configurations] SET " + emptied.join(", ") + " WHERE [Name] = 'Rows'", {},
                    dao::dbFailOnError);
    ASSERT_TRUE(f.SaveBothSlots());

    for (int device : {0, 1}) {
        auto rs = gdbUser.OpenRecordset("SELECT * FROM [Configurations] WHERE [Name] = 'Rows' AND [Device] = ?",
                                        dao::dbOpenSnapshot, 0, {device});
        ASSERT_FALSE(rs.Eof());
        QStringList unwritten;
        // Everything was NULL before the save, so a column that is still NULL is one the save did
        // not write for this device.
        for (const auto& field : gdbUser.TableDefs("Configurations").Fields)
            if (rs[field.Name].isNull()) unwritten << field.Name;
        QStringList expected = device == 0 ? glimmercastOnly : encoderOnly;
        // Kept from earlier releases' files for their conversion; no window writes them.
        expected << "TC Dropout Delay" << "Capture Prod Data In";
        // The table's field order and the order of the lists above are unrelated, so both sides
        // are sorted with the same comparison before they are matched.
        unwritten.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(unwritten, expected) << "device " << device;
    }
    for (const char* shared :
         {"Video Mode", "Operating Mode", "VITC Lines", "Resolution", "Film Gauge", "Film Rate", "Edge Style"})
        EXPECT_EQ(Stored(gdbUser, "Configurations", "Rows", 0, shared),
                  Stored(gdbUser, "Configurations", "Rows", 1, shared))
            << shared;
}

TEST_F(ConfigSave, RenameMovesRowsAndWindows) {
    AddCopy("A");
    // Counted per slot, not as a sum, so that a rename which moved windows to the wrong device
    // would show.
    const long windows0 = WindowsOf("A", 0), windows1 = WindowsOf("A", 1);
    frmConfigDetail& f = OpenLibraryEditor("A", false);
    // The form remembers the name it loaded apart from the name box. After the box changes to "B"
    // it still knows that the rows to replace are those of "A".
    EXPECT_EQ(f.msLoadedConfigName, "A");
    f.txtConfigName.SetText("B");
    ASSERT_TRUE(f.SaveBothSlots());
    EXPECT_EQ(Rows("A"), 0);
    EXPECT_EQ(Rows("B"), 2);
    EXPECT_EQ(WindowsOf("A", 0) + WindowsOf("A", 1), 0);
    EXPECT_EQ(WindowsOf("B", 0), windows0);
    EXPECT_EQ(WindowsOf("B", 1), windows1);
}

TEST_F(ConfigSave, ANameAnotherConfigurationHasIsRefusedAndNothingChanges) {
    // "Taken" comes from the PAL configuration and "Mine" from the NTSC one, so a Video Mode of
    // "PAL" at the end shows that Mine's values did not overwrite Taken's row.
    AddCopy("Taken", kPal);
    AddCopy("Mine");
    const long takenWindows = WindowsOf("Taken", 0) + WindowsOf("Taken", 1);
    struct Case {
        bool add;
        QString name;
    };
    // Both names differ from "Taken" in letter case alone, so the clash is found without regard to
    // case. The first case collides while adding, the second while renaming "Mine".
    for (const Case& c : {Case{true, "taken"}, Case{false, "TAKEN"}}) {
        frmConfigDetail& f = OpenLibraryEditor("Mine", c.add);
        f.txtConfigName.SetText(c.name);
        // Two boxes are expected because a refusal for device 0 does not stop the save: it goes on
        // to device 1, which reports its own error.
        prompts.answerMsgDialog("OK", "Error updating configuration for device 0")
            .answerMsgDialog("OK", "Error updating configuration for device 1");
        EXPECT_FALSE(f.SaveBothSlots());
        EXPECT_EQ(f.Tag(), "2");
        EXPECT_EQ(f.txtConfigName.Text(), c.name) << "the edit stays for another try";
        EXPECT_EQ(Rows("Taken"), 2);
        EXPECT_EQ(Rows("Mine"), 2);
        EXPECT_EQ(WindowsOf("Taken", 0) + WindowsOf("Taken", 1), takenWindows);
        EXPECT_EQ(Stored(gdbUser, "Configurations", "Taken", 0, "Video Mode").toString(), "PAL");
        ReleaseConfigDetail();
    }
}

TEST_F(ConfigSave, AFailedGlimmercastSaveKeepsTheEncoderSaveAndTheTagAtTwo) {
    AddCopy("Pair");
    const long windows1 = WindowsOf("Pair", 1);
    frmConfigDetail& f = OpenLibraryEditor("Pair", false);
    f.txtTextMessage(0).SetText("saved");
    f.txtTextMessage(1).SetText("lost");
    // The extra item is selected for slot 1 alone, so the Glimmercast's save fails and the
    // Encoder's does not. ListCount() - 1 is the index of the item just appended.
    f.cmbAudTCRate(1).AddItem("none");
    f.cmbAudTCRate(1).SetListIndex(f.cmbAudTCRate(1).ListCount() - 1);
    prompts.answerMsgDialog("OK", "Error updating configuration for device 1");
    EXPECT_FALSE(f.SaveBothSlots());
    EXPECT_EQ(f.Tag(), "2");
    // The slots are saved separately and the first is not rolled back: "saved" is in the Encoder's
    // row, while "lost" reached neither the Glimmercast's row nor its windows.
    EXPECT_EQ(Stored(gdbUser, "Configurations", "Pair", 0, "Text Message").toString(), "saved");
    EXPECT_NE(Stored(gdbUser, "Configurations", "Pair", 1, "Text Message").toString(), "lost");
    EXPECT_EQ(WindowsOf("Pair", 1), windows1);
}

TEST_F(ConfigSave, NamesWithQuotesReachOnlyTheirOwnRows) {
    AddCopy("Other");
    const long before = Count(gdbUser, "SELECT COUNT(*) FROM [Character Windows]");
    const long others = WindowsOf("Other", 0) + WindowsOf("Other", 1);
    // Pasted between double quotes in a condition, the first name would read "X" OR "1"="1", which
    // is true for every row, and the save would then touch the windows of "Other". The second name
    // mixes both kinds of quote, so no single quoting style would do.
    for (const QString& name : {QString("X\" OR \"1\"=\"1"), QString("O'Brien's \"cut\"")}) {
        AddCopy(name);
        EXPECT_EQ(Rows(name), 2);
        EXPECT_EQ(WindowsOf("Other", 0) + WindowsOf("Other", 1), others);
        frmConfigDetail& f = OpenLibraryEditor(name, false);
        EXPECT_EQ(f.txtConfigName.Text(), name);
        // Saving a second time under the same name must replace the windows and not add to them,
        // which the final count relies on.
        ASSERT_TRUE(f.SaveBothSlots());
        ReleaseConfigDetail();
        EXPECT_EQ(WindowsOf("Other", 0) + WindowsOf("Other", 1), others);
    }
    // Both names and "Other" are copies of the same factory configuration and so have equally many
    // windows. If "Other" has 10, the table grows by exactly 20.
    EXPECT_EQ(Count(gdbUser, "SELECT COUNT(*) FROM [Character Windows]"), before + 2 * others);
}

TEST_F(ConfigSave, ProjectSaveReplacesTheProjectsWindowsAndCaption) {
    OpenProject(kPal);
    const long windows = Count(gdbProject, "SELECT COUNT(*) FROM [Character Windows]");
    // Without any windows, the comparison after the save would hold as 0 == 0 and prove nothing.
    ASSERT_GT(windows, 0);
    frmConfigDetail& f = OpenProjectEditor();
    EXPECT_EQ(f.Caption(), "Project Configuration - Job");
    EXPECT_EQ(f.msLoadedConfigName, kPal);
    EXPECT_EQ(f.txtConfigName.Visible(), false);
    ASSERT_TRUE(f.SaveBothSlots());
    // An unchanged count means that the old windows were removed before the new ones were stored;
    // leaving them would double it.
    EXPECT_EQ(Count(gdbProject, "SELECT COUNT(*) FROM [Character Windows]"), windows);
    EXPECT_EQ(Count(gdbProject, "SELECT COUNT(*) FROM [Configuration]"), 2);
    // In a project the caption global takes the project's name, "Job", although the rows keep the
    // configuration's name. The rates of 25 follow from the PAL video mode.
    EXPECT_EQ(gsConfigCaption, "Job");
    EXPECT_EQ(gsVideoStandard, "PAL");
    EXPECT_EQ(giVideoFrameRate, 25);
    EXPECT_EQ(giVideoTCRate, 25);
}

TEST_F(ConfigSave, SaveShowsTheCaptionOnTheStatusWindowAndSetsTheEdgeStyleDigit) {
    QStringList shown;
    // Stands in for the hook that writes the caption on the status window, and collects each
    // caption it is given.
    ScopedValue<std::function<void(const QString&)>> statusLabel{gfnShowStatusConfigCaption,
                                                                 [&shown](const QString& c) { shown << c; }};
    // The main form outlives this test, so the guard puts the label's tag back on every way out,
    // including the early return of a failed ASSERT.
    const auto designTag = qScopeGuard([] { frmMDI().lblKeyKode(1).SetTag("4"); });
    struct Case {
        const char* keyKode;
        const char* edgeStyle;
        const char* digit;
        bool statusOpen;
    };
    // With "KeyKode Legacy" the digit follows the edge style: "KeyKode Version 2" gives "2" and an
    // unknown style "0". With plain "KeyKode" the result is "4", even though the edge style is the
    // same as in the first case.
    const Case cases[] = {
        {"KeyKode Legacy", "KeyKode Version 2", "2", true},
        {"KeyKode Legacy", "No Such Style", "0", true},
        {"KeyKode", "KeyKode Version 2", "4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyKode) + " / " + c.edgeStyle);
        shown.clear();
        gaFormOpen[kFormStatus] = c.statusOpen;
        // "9" is not an expected digit in any case, so a save that left the tag alone would be
        // noticed.
        frmMDI().lblKeyKode(1).SetTag("9");
        frmConfigDetail& f = OpenLibraryEditor(kNtsc, true);
        f.txtConfigName.SetText(QString("Styled ") + c.digit);
        for (controls::ComboBox* list : {&f.cmbKeyKode(0), &f.cmbEdgeNumEncoding}) {
            list->AddItem(list == &f.cmbEdgeNumEncoding ? c.edgeStyle : c.keyKode);
            list->SetListIndex(list->ListCount() - 1);
        }
        ASSERT_TRUE(f.SaveBothSlots());
        EXPECT_EQ(frmMDI().lblKeyKode(1).Tag(), c.digit);
        // Each slot's save shows the caption while the status window is open.
        EXPECT_EQ(shown, c.statusOpen ? QStringList(2, f.txtConfigName.Text()) : QStringList());
        ReleaseConfigDetail();
    }
}

// No save is called here: the rows must be there as a result of opening the editor with
// gbNewProject set. Opening also clears that flag, so the configuration is stored just once.
TEST_F(ConfigSave, ANewProjectStoresItsChosenConfigurationBeforeTheEditorShows) {
    gsProjectFile = projectPath;
    gsProjectOwner = "ADMIN";
    gdbProject = gwsMain.OpenDatabase(projectPath);
    gbNewProject = true;
    gsNewProjectConfig = kPal;
    gbShowWarnings = false;
    // The master project file holds no configuration rows yet: that is no news to the user.
    frmConfigDetail& f = OpenProjectEditor();
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_FALSE(gbNewProject);
    EXPECT_EQ(f.msLoadedConfigName, kPal);
    for (int device = 0; device < 2; ++device) {
        EXPECT_EQ(Stored(gdbProject, "Configuration", kPal, device, "Video Mode").toString(), "PAL");
        EXPECT_EQ(Count(gdbProject, "SELECT COUNT(*) FROM [Character Windows] WHERE [Device] = ?", {device}),
                  WindowsOf(kPal, device));
    }
    EXPECT_EQ(Count(gdbProject, "SELECT COUNT(*) FROM [Configuration]"), 2);
}

TEST_F(ConfigSave, ANewProjectWithoutAFittingConfigurationSaysSoOnce) {
    OpenNewProjectWithoutAConfiguration();
    // The list of asked prompts grows over the whole test, so 1 here and 2 after the second
    // opening mean one message for each opening.
    EXPECT_EQ(prompts.asked().size(), 1u);
    EXPECT_FALSE(gbNewProject);
    // Nothing was read, so nothing is stored.
    EXPECT_EQ(Count(gdbProject, "SELECT COUNT(*) FROM [Configuration]"), 0);
    // Later loads of the project, which has no configuration at all, say so once too (its Load and OK then give it
    // one).
    ReleaseConfigDetail();
    prompts.answerMsgDialog("OK", "No configuration was found for the current device!");
    OpenProjectEditor();
    EXPECT_EQ(prompts.asked().size(), 2u);
}

// Cancel reads the project's rows back: the rows a new project lacks were told as the editor opened, and Cancel
// goes on to its own question.
TEST_F(ConfigSave, CancelInANewProjectWithoutAConfigurationAsksOnlyItsQuestion) {
    frmConfigDetail& f = OpenNewProjectWithoutAConfiguration();
    // The helper switched warnings off, so they are turned on again before Cancel is pressed.
    gbShowWarnings = true;
    test::OnScreen screen;
    test::WindowDriver w(f);
    prompts.answerMsgDialog("No", "Return to Project Configuration window?");
    w.click("btnCancel");
    // One message came from opening and one is Cancel's question. A third would mean that reading
    // the rows back had repeated the news about the missing configuration.
    EXPECT_EQ(prompts.asked().size(), 2u);
    EXPECT_FALSE(f.Visible());
}

// A project lacking the Glimmercast's row is told so as its editor opens (the options of a row it lacks are not
// compared), and a save gives it the row, so that OK and Apply work for it.
TEST_F(ConfigSave, AProjectWithoutAGlimmercastRowGetsOneOnSave) {
    OpenProject(kPal);
    gdbProject.Execute("DELETE * FROM [Configuration] WHERE [Device] = 1");
    prompts.answerMsgDialog("OK", "No configuration was found for the Glimmercast")
        .answerMsgDialog("OK", "Project Does not contain a configuration for the current device [ 1]")
        .answerMsgDialog("OK", "No configuration was found for the current device!");
    frmConfigDetail& f = OpenProjectEditor();
    EXPECT_EQ(prompts.asked().size(), 3u);
    EXPECT_TRUE(f.SaveBothSlots());
    // The total stays at three, so the save adds the missing row without raising a message of its
    // own. Both rows then carry the name of the one that was left.
    EXPECT_EQ(prompts.asked().size(), 3u);
    EXPECT_EQ(Count(gdbProject, "SELECT COUNT(*) FROM [Configuration] WHERE [Name] = ?", {kPal}), 2);
}

// Rights x owner x mode: who may change what the editor shows.
TEST_F(ConfigSave, ReadOnlyEditorsStoreNothingAndCountAsSaved) {
    struct Case {
        bool project;
        int16_t permission;
        QString owner;
        bool readOnly;
        bool askOwner;
    };
    // In these cases a project can be edited with the project right and a matching owner, and a
    // library configuration with the system right. Another owner also brings up a message, while a
    // missing right makes the editor read-only without one.
    const Case cases[] = {
        {true, giPERM_PROJECT_CONFIGS, "ADMIN", false, false}, {true, giPERM_PROJECT_CONFIGS, "JANE", true, true},
        {true, giPERM_SYSTEM_CONFIGS, "ADMIN", true, false},   {false, giPERM_SYSTEM_CONFIGS, "", false, false},
        {false, giPERM_PROJECT_CONFIGS, "", true, false},
    };
    // Made before the loop changes glPermission, since adding a library configuration needs the
    // right to do so.
    AddCopy("Lib");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.project) + " " + std::to_string(c.permission) + " " + c.owner.toStdString());
        glPermission = c.permission;
        if (c.askOwner) prompts.answerMsgDialog("OK", "does not match the owner ID for project file (" + projectPath);
        frmConfigDetail* f = nullptr;
        if (c.project) {
            OpenProject("Lib", c.owner);
            f = &OpenProjectEditor();
        } else {
            f = &OpenLibraryEditor("Lib", false);
        }
        EXPECT_EQ(f->Caption().endsWith(" (Read Only)"), c.readOnly);
        EXPECT_EQ(f->txtVITC3_LineNum2(1).Locked(), c.readOnly);
        EXPECT_EQ(f->fraCapture(0).Enabled(), !c.readOnly);
        // Setting the text from code works on a locked editor too, so the check on the stored
        // value tests the save itself and not just the locked controls.
        f->txtTextMessage(0).SetText("changed");
        // A read-only save reports success and sets the Tag to "1" without writing, so callers
        // that wait for a finished save can go on.
        EXPECT_TRUE(f->SaveBothSlots());
        EXPECT_EQ(f->Tag(), "1");
        dao::Database& db = c.project ? gdbProject : gdbUser;
        const QString stored =
            Stored(db, c.project ? "Configuration" : "Configurations", "Lib", 0, "Text Message").toString();
        EXPECT_EQ(stored == "changed", !c.readOnly);
        ReleaseConfigDetail();
        if (c.project) {
            gdbProject.Close();
            gsProjectFile.clear();
        }
        // Put the stored value back for the next case.
        gdbUser.Execute("UPDATE [Configurations] SET [Text Message] = '' WHERE [Name] = 'Lib'");
    }
}

TEST_F(ConfigSave, CancelAndReloadPutTheStoredValuesBack) {
    OpenProject(kPal);
    // With the project marked as sent, Cancel closes without asking whether to return to the
    // window, so no answer is queued.
    gbProjectConfigSent = true;
    frmConfigDetail& f = OpenProjectEditor();
    const QString stored = f.cmbCharacterSize(1).Text();
    // Picks an index that surely differs from the loaded one: 1 when the list stands at 0, and 0
    // otherwise.
    const int other = f.cmbCharacterSize(1).ListIndex() == 0 ? 1 : 0;
    f.cmbCharacterSize(1).SetListIndex(other);
    f.txtTextMessage(0).SetText("edited");
    f.Show(controls::vbModeless);
    f.btnCancel.SetValue(true);
    EXPECT_FALSE(f.Visible());
    // Cancel hides the form but keeps it loaded, so its controls can still be read to see that the
    // stored values are back.
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(f.cmbCharacterSize(1).Text(), stored);
    EXPECT_EQ(f.txtTextMessage(0).Text(), Stored(gdbProject, "Configuration", kPal, 0, "Text Message").toString());

    // The options window's reload drops unsaved edits.
    ConfigDetail().txtTextMessage(0).SetText("edited again");
    ReloadConfigurationEditor();
    // The editor is fetched again through ConfigDetail() so that the check does not depend on the
    // old reference outlasting the reload.
    EXPECT_EQ(ConfigDetail().txtTextMessage(0).Text(),
              Stored(gdbProject, "Configuration", kPal, 0, "Text Message").toString());
    EXPECT_TRUE(gaFormOpen[kFormConfigDetail]);
}

TEST_F(ConfigSave, CancelOfAnUnsentProjectAsksWhetherToStay) {
    OpenProject(kPal);
    frmConfigDetail& f = OpenProjectEditor();
    f.Show(controls::vbModeless);
    // "Yes" returns to the editor, which stays visible, and "No" lets it close. Each press of
    // Cancel asks anew, so each needs its own answer.
    prompts.answerMsgDialog("Yes", "Return to Project Configuration window?");
    f.btnCancel.SetValue(true);
    EXPECT_TRUE(f.Visible());
    prompts.answerMsgDialog("No", "Return to Project Configuration window?");
    f.btnCancel.SetValue(true);
    EXPECT_FALSE(f.Visible());
}

TEST_F(ConfigSave, LibraryCancelAnswersTwo) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    f.Show(controls::vbModeless);
    f.btnCancel.SetValue(true);
    EXPECT_EQ(f.Tag(), "2");
    EXPECT_FALSE(f.Visible());
}

TEST_F(ConfigSave, ApplyRefusesBlankAndSystemDefaultNames) {
    // The first name is blank once trimmed. The second shows that neither leading spaces nor lower
    // case get a name past the check for "System Default".
    for (const QString& name : {QString("   "), QString("  system default mine")}) {
        frmConfigDetail& f = OpenLibraryEditor(kNtsc, true);
        f.txtConfigName.SetText(name);
        prompts.answerMsgDialog("OK", name.trimmed().isEmpty() ? "cannot be blank" : "'System Default'");
        f.btnApply.SetValue(true);
        EXPECT_NE(f.Tag(), "1");
        ReleaseConfigDetail();
    }
    EXPECT_EQ(Count(gdbUser, "SELECT COUNT(*) FROM [Configurations] WHERE [Name] LIKE '*mine*'"), 0);
}

TEST_F(ConfigSave, LoadButtonBringsAStoredConfigurationIntoTheProject) {
    OpenProject(kPal);
    frmConfigDetail& f = OpenProjectEditor();
    gaHardwareID = {4096, 4096};
    // The chooser is modal, so this handler has to be queued before btnLoad is pressed: it runs
    // while the chooser is open, picks the NTSC configuration and presses OK.
    prompts.answerWindow(frmLoadConfig::kName, [](ModalWindow& w) {
        auto* chooser = static_cast<frmLoadConfig*>(controls::FormOfModalWindow(w));
        EXPECT_EQ(chooser->cmbConfigName.Text(), "System Default NTSC Bi-Phase Test Config");
        chooser->cmbConfigName.SetListIndex(chooser->cmbConfigName.FindItem(kNtsc));
        chooser->btnOK.SetValue(true);
        return 0;
    });
    gbShowWarnings = false;
    f.btnLoad.SetValue(true);
    EXPECT_EQ(f.cmbVideoMode.Text(), "NTSC");
    EXPECT_EQ(f.txtConfigName.Text(), kNtsc);
    // Cancel goes back to the project's own configuration.
    gbProjectConfigSent = true;
    f.btnCancel.SetValue(true);
    // Load had changed only what the editor shows. Nothing was saved in between, so reading the
    // project's rows back gives PAL again.
    EXPECT_EQ(f.cmbVideoMode.Text(), "PAL");
}

} // namespace strovel::test
