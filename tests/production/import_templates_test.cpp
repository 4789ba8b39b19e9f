/*
 * Follows import templates from the import window's lists into the Daily Roll Import table and
 * back again, and through the window that lists and deletes them. Stored turns the table into one
 * string, so a check covers every row at once. Name queues the answer to the naming dialog.
 * Answers have to be queued before the click that needs them, and the name comes before any
 * message that follows from it. Templates hold column numbers, which is why files of different
 * widths are used.
 */
#include "import_fixture.h"

#include "production/frmimportconfig.h"
#include "production/frmimportname.h"
#include "support/window_driver.h"

namespace strovel::test {
namespace {

using ImportTemplates = ImportTest;

// One line is enough: the number of columns decides how many entries the mapping lists have, and
// with that which stored column numbers can be applied.
const QByteArray kEightColumns("a\tb\tc\td\te\tf\tg\th\r\n");
const QByteArray kFiveColumns("a\tb\tc\td\te\r\n");

// The stored templates: "name:header:daily roll:slate:scene:take:join:date format" by name.
QString Stored() {
    // Sorted by name so that the result does not depend on the order in which rows were stored.
    dao::Recordset rs = gdbUser.OpenRecordset(
        "SELECT * FROM [Daily Roll Import] ORDER BY [Name]", dao::dbOpenSnapshot);
    QStringList rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList values{rs["Name"].toString()};
        // A Null field shows as "~", which keeps it apart from a stored 0.
        for (const char* field : {"Header", "Daily Roll", "Slate", "Scene", "Take", "SceneTake Join", "Date Format"})
            values << (rs[field].isNull() ? QString("~") : QString::number(rs[field].toInt()));
        rows << values.join(':');
    }
    return rows.join(' ');
}

// Answers the naming dialog with a typed name (OK), or Cancel for a null name.
void Name(ScriptedPrompts& prompts, const QString& name) {
    // The name is captured by value, since the dialog opens only after this function has returned.
    prompts.answerWindow("frmImportName", [name](ModalWindow& window) {
        auto* d = dynamic_cast<frmImportName*>(controls::FormOfModalWindow(window));
        EXPECT_NE(d, nullptr);
        if (!d) return 0;
        // Null and empty differ here: a null name presses Cancel, while "" clears the field and
        // presses OK.
        if (name.isNull()) {
            d->btnCancel.UserClick();
        } else {
            d->cmbSaveName.UserSetText(name);
            d->btnOK.UserClick();
        }
        return 0;
    });
}

TEST_F(ImportTemplates, SaveOverwritesWithoutRegardToCase) {
    const QString path = WriteFile("eight.txt", kEightColumns);
    RunImport(path, [this](frmImport& w) {
        // With no template stored there is nothing to load or delete; the first save below turns
        // both items on without reopening the window.
        EXPECT_FALSE(w.mnuTemplatesLoad.Enabled());
        EXPECT_FALSE(w.mnuTemplatesDelete.Enabled());
        // These choices make up the stored text: roll 2, slate 8, scene 3, take 3, join 2, with
        // header and date format left at 0. The join is chosen last because its list is enabled
        // only once Scene and Take are on the same column.
        w.Combo1(1).UserSelect(2);
        w.Combo1(8).UserSelect(8);
        w.Combo1(6).UserSelect(3);
        w.Combo1(7).UserSelect(3);
        w.cmbSceneTakeJoin.UserSelect(2);
        Name(prompts, "Dailies");
        w.mnuTemplatesSave.UserClick();
        EXPECT_EQ(Stored(), "Dailies:0:2:8:3:3:2:0");
        EXPECT_TRUE(w.mnuTemplatesLoad.Enabled());
        EXPECT_TRUE(w.mnuTemplatesDelete.Enabled());

        // The same name in other letters asks; Cancel keeps the row, OK rewrites it under the new spelling.
        w.optYes.UserClick();
        // The header choice was changed just before, so the stored row tells whether an overwrite
        // took place: its first number stays 0 after Cancel and becomes 1 after OK.
        Name(prompts, "DAILIES");
        prompts.answerMsgDialog("Cancel", "A template with this name exists, do you want to overwrite it?");
        w.mnuTemplatesSave.UserClick();
        EXPECT_EQ(Stored(), "Dailies:0:2:8:3:3:2:0");
        Name(prompts, "DAILIES");
        prompts.answerMsgDialog("OK", "A template with this name exists");
        w.mnuTemplatesSave.UserClick();
        EXPECT_EQ(Stored(), "DAILIES:1:2:8:3:3:2:0");

        // Too long a name is refused; Cancel and an empty name store nothing.
        Name(prompts, QString(51, 'n'));
        // The 51-letter name passes the dialog and fails only when the template is stored, so the
        // message comes from the save.
        prompts.answerMsgDialog("OK", "Unexpected error saving template.");
        w.mnuTemplatesSave.UserClick();
        Name(prompts, QString());
        w.mnuTemplatesSave.UserClick();
        Name(prompts, "");
        w.mnuTemplatesSave.UserClick();
        EXPECT_EQ(Stored(), "DAILIES:1:2:8:3:3:2:0");
        w.btnCancel.UserClick();
    });
}

// The overwrite question answered with the keyboard: the focus moved to Cancel (Tab, Shift+Tab, an arrow key), Enter
// keeps the stored template.
TEST_F(ImportTemplates, EnterOnTheFocusedCancelKeepsTheStoredTemplate) {
    const QString path = WriteFile("eight.txt", kEightColumns);
    OnScreen screen;
    RunImport(path, [this](frmImport& w) {
        w.Combo1(1).UserSelect(2);
        Name(prompts, "Dailies");
        w.mnuTemplatesSave.UserClick();
        const QString stored = Stored();
        // Changes the header choice after the row was read into stored; an overwrite by mistake
        // would then show as a difference.
        w.optYes.UserClick();
        // Each round moves the focus in another way. With two buttons, going backwards from OK
        // wraps round to Cancel just as going forwards reaches it.
        for (const KeyPresses& moves : {KeyPresses{{Qt::Key_Tab, Qt::NoModifier}},
                                        KeyPresses{{Qt::Key_Backtab, Qt::ShiftModifier}},
                                        KeyPresses{{Qt::Key_Down, Qt::NoModifier}}}) {
            QString answered;
            Name(prompts, "DAILIES");
            AnswerMessageByKeys(prompts, moves, answered);
            w.mnuTemplatesSave.UserClick();
            // The part before ">" is the question and the part after it the button that Enter
            // pressed, so the check covers both.
            EXPECT_EQ(answered, "A template with this name exists, do you want to overwrite it? > Cancel");
            EXPECT_EQ(Stored(), stored);
        }
        w.btnCancel.UserClick();
    });
}

TEST_F(ImportTemplates, LoadAppliesWhatTheFileOffers) {
    const QString path = WriteFile("five.txt", kFiveColumns);
    RunImport(path, [this](frmImport& w) {
        // The method is called directly because the menu item is disabled while the table is
        // empty.
        prompts.answerMsgDialog("OK", "There are not templates to load.");
        w.LoadTemplate("Any");
        w.btnCancel.UserClick();
    });
    // Stored for an eight-column file: Slate on column 8, Scene and Take on 2 with "Slash(/)", dates
    // day first; no header value.
    gdbUser.Execute("INSERT INTO [Daily Roll Import] ([Name], [Header], [Daily Roll], [Slate], [Scene], [Take], "
                    "[SceneTake Join], [Production Date], [Date Format], [Comment]) "
                    "VALUES ('Eight', NULL, 1, 8, 2, 2, 2, 3, 2, NULL)",
                    {}, dao::dbFailOnError);
    // The row was inserted behind the window's back, so a new window is opened, which finds it and
    // enables the menu item.
    RunImport(path, [this](frmImport& w) {
        EXPECT_TRUE(w.mnuTemplatesLoad.Enabled());
        Name(prompts, "nothing");
        prompts.answerMsgDialog("OK", "Template not found");
        w.mnuTemplatesLoad.UserClick();
        // A name that is not found must leave the lists untouched.
        EXPECT_EQ(w.Combo1(1).ListIndex(), 0);

        // These three lists are set to values other than the template's before loading. Whatever
        // still stands afterwards was left alone by the load, not merely equal by chance.
        w.Combo1(0).UserSelect(4);
        w.Combo1(10).UserSelect(5);
        w.Combo1(8).UserSelect(4);
        // Stored as "Eight": the search ignores case.
        Name(prompts, "EIGHT");
        w.mnuTemplatesLoad.UserClick();
        // The row's Header is Null and the window ends on Yes, while the 0 stored in the next test
        // ends on No.
        EXPECT_TRUE(w.optYes.Value());
        EXPECT_EQ(w.Combo1(1).ListIndex(), 1);
        EXPECT_EQ(w.Combo1(8).ListIndex(), 4); // the file has no column 8
        EXPECT_EQ(w.Combo1(10).ListIndex(), 5); // an empty field leaves the list
        EXPECT_EQ(w.Combo1(0).ListIndex(), 4);  // not kept by templates
        // Loading must also bring the dependent lists into step: the join list is on because Scene
        // and Take both use column 2, the date format because Production Date uses column 3. Their
        // stored numbers count from 0, so join 2 is the third entry, "Slash(/)".
        EXPECT_TRUE(w.cmbSceneTakeJoin.Enabled());
        EXPECT_EQ(w.cmbSceneTakeJoin.Text(), "Slash(/)");
        EXPECT_TRUE(w.cmbDateFormat.Enabled());
        EXPECT_EQ(w.cmbDateFormat.Text(), "dd/mm/yy");
        w.btnCancel.UserClick();
    });
}

TEST_F(ImportTemplates, ListWindowDeletesAppliesAndSizesColumns) {
    for (const char* name : {"First", "Last"})
        gdbUser.Execute("INSERT INTO [Daily Roll Import] ([Name], [Header], [Daily Roll]) VALUES (?, 0, 3)",
                        {QString(name)}, dao::dbFailOnError);
    const QString path = WriteFile("five.txt", kFiveColumns);
    RunImport(path, [this](frmImport& w) {
        // The handler works on the list window while the import window waits beneath it. Message
        // answers are queued inside it, each just before the step that asks.
        prompts.answerWindow("frmImportConfig", [this](ModalWindow& window) {
            auto* list = dynamic_cast<frmImportConfig*>(controls::FormOfModalWindow(window));
            EXPECT_NE(list, nullptr);
            if (!list) return 0;
            EXPECT_EQ(list->Caption(), "Import Templates");
            controls::Grid& grid = list->tdgImportConfigs;
            QStringList captions;
            for (int c = 0; c < grid.ColumnCount(); ++c)
                captions << grid.Columns(c).Caption();
            // The order matters to the rest of the test, which addresses cells and columns by
            // number: column 3 is Daily Roll, where both rows hold 3.
            EXPECT_EQ(captions.join('|'), "Name|Event Number|Header|Daily Roll|Lab Roll|Camera Roll|Sound Roll|Slate|"
                                          "Scene|Take|SceneTake Join|Scene Description|Comment|Production Date|"
                                          "Date Format|Capture In Ink|Capture Out Ink");
            EXPECT_EQ(grid.CellText(0, 0), "First");
            EXPECT_EQ(grid.CellText(0, 3), "3");

            // A width of 30 is raised to 60, but 0 is kept, so a column can be closed altogether.
            grid.UserResizeColumn(4, 30);
            EXPECT_EQ(grid.Columns(4).Width(), 60);
            grid.UserResizeColumn(5, 0);
            EXPECT_EQ(grid.Columns(5).Width(), 0);

            // The last row: Cancel keeps it; OK deletes it and the row before becomes current.
            grid.UserSelectCell(1, 0);
            prompts.answerMsgDialog("Cancel", "Delete Template:  Last ?");
            list->Toolbar1.UserClickButton(1);
            prompts.answerMsgDialog("OK", "Delete Template:  Last ?");
            // A variable is needed because PreviewKey changes its argument: 0 afterwards means the
            // key was used up and goes no further. The minus key deletes just as the toolbar
            // button does.
            int16_t key = '-';
            list->PreviewKey(key);
            EXPECT_EQ(key, 0);
            EXPECT_EQ(grid.RowCount(), 1);
            // The current record has to move to a remaining row, since the double-click below
            // applies whichever one is current.
            EXPECT_EQ(list->dbTemplates.Recordset()["Name"].toString(), "First");
            key = '+';
            list->PreviewKey(key);
            EXPECT_EQ(key, 0);
            // A double-click applies the row and hides the list.
            grid.UserDoubleClick();
            EXPECT_FALSE(list->Visible());
            return 0;
        });
        w.mnuTemplatesDelete.UserClick();
        // The values of "First" have reached the import window: header 0 selects No and the roll
        // is on column 3.
        EXPECT_TRUE(w.optNo.Value());
        EXPECT_EQ(w.Combo1(1).ListIndex(), 3);

        // Shown again as it was; deleting the last template and closing turns the menu items off.
        prompts.answerWindow("frmImportConfig", [this](ModalWindow& window) {
            auto* list = dynamic_cast<frmImportConfig*>(controls::FormOfModalWindow(window));
            if (!list) return 0;
            // The width set during the first showing is still there.
            EXPECT_EQ(list->tdgImportConfigs.Columns(4).Width(), 60);
            prompts.answerMsgDialog("OK", "Delete Template:  First ?");
            list->DeleteTemplate();
            // With no row left there is no question to confirm; the attempt ends in the error
            // message at once.
            prompts.answerMsgDialog("OK", "Error deleting template.");
            list->Toolbar1.UserClickButton(1);
            // Closing applies no template; the import window then checks again whether any are
            // left and sets its menu items accordingly.
            list->UserClose();
            return 0;
        });
        w.mnuTemplatesDelete.UserClick();
        EXPECT_FALSE(w.mnuTemplatesLoad.Enabled());
        EXPECT_FALSE(w.mnuTemplatesDelete.Enabled());
        w.btnCancel.UserClick();
    });
    EXPECT_EQ(Stored(), "");
    // Passes when at least one of the two settings was written.
    EXPECT_FALSE(ReadIni("Desktop", "TemplateGrid", "", gsUserIniFile).isEmpty() &&
                 ReadIni("Desktop", "TemplatePosition", "", gsUserIniFile).isEmpty());
}

// On screen the list shows each template's header flag as the field's text, "True" or "False".
TEST_F(ImportTemplates, ListWindowShowsHeaderFlagsAsTheirText) {
    // True is stored as -1 and False as 0, the usual values of a DAO yes/no field.
    for (const auto& [name, header] : {std::pair{"First", -1}, std::pair{"Last", 0}})
        gdbUser.Execute("INSERT INTO [Daily Roll Import] ([Name], [Header]) VALUES (?, ?)", {QString(name), header},
                        dao::dbFailOnError);
    OnScreen screen;
    RunImport(WriteFile("five.txt", kFiveColumns), [this](frmImport& w) {
        prompts.answerWindow("frmImportConfig", [](ModalWindow& window) {
            // Reads the cells from the window as it is displayed, not from the grid control's own
            // values as in the test before.
            return DriveModal(window, [](WindowDriver& list) {
                EXPECT_EQ(list.cell("tdgImportConfigs", 0, 0).toStdString(), "First");
                EXPECT_EQ(list.cell("tdgImportConfigs", 0, 2).toStdString(), "True");
                EXPECT_EQ(list.cell("tdgImportConfigs", 1, 2).toStdString(), "False");
                // Closes the list without choosing a template, so the import window beneath can be
                // cancelled.
                list.window()->close();
            });
        });
        w.mnuTemplatesDelete.UserClick();
        w.btnCancel.UserClick();
    });
}

} // namespace
} // namespace strovel::test
