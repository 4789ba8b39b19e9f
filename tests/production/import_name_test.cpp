/*
 * Drives the modal dialog behind AskImportTemplateName and checks what it offers and returns. Each
 * check queues its answer first and then calls the function, because the queued handler runs from
 * inside the dialog while it is up. The offered names come from the Daily Roll Import table in
 * gdbUser, so rows inserted by one step are what the following steps expect to see. The second
 * test builds the form itself and only reads its instruction text.
 */
#include "daily_fixture.h"
#include "production/frmimportname.h"

namespace strovel::test {
namespace {

using ImportName = DailyTest;

// Answers the dialog: checks what it shows, then types (unless null) and presses OK or Cancel.
void Answer(ScriptedPrompts& prompts, const QString& caption, const QStringList& listed, const QString& shown,
            const QString& typed, bool ok) {
    // The arguments are captured by value because the handler runs after Answer has returned, when
    // references to them would dangle.
    prompts.answerWindow("frmImportName", [=](ModalWindow& window) {
        auto* d = dynamic_cast<frmImportName*>(controls::FormOfModalWindow(window));
        EXPECT_NE(d, nullptr);
        if (!d) return 0;
        EXPECT_EQ(d->Caption(), caption);
        QStringList names;
        for (int i = 0; i < d->cmbSaveName.ListCount(); ++i)
            names << d->cmbSaveName.List(i);
        EXPECT_EQ(names, listed);
        EXPECT_EQ(d->cmbSaveName.Text(), shown);
        // A null string leaves the preset text alone; an empty one would be typed and so clear it.
        if (!typed.isNull()) d->cmbSaveName.UserSetText(typed);
        (ok ? d->btnOK : d->btnCancel).UserClick();
        return 0;
    });
}

TEST_F(ImportName, NamesInIndexOrderInBothModes) {
    Answer(prompts, "Load Import Template", {}, "", QString(), true);
    EXPECT_EQ(AskImportTemplateName("Load"), "");
    Answer(prompts, "Save Import Template", {}, "", QString(), true);
    EXPECT_EQ(AskImportTemplateName("Save"), "");

    // Stored in an order that differs from the expected one. Plain byte order would put "Mid" and
    // "Zeta" before "alpha", so the list must be sorted without regard to case.
    for (const char* name : {"Zeta", "alpha", "Mid"})
        gdbUser.Execute("INSERT INTO [Daily Roll Import] ([Name]) VALUES (?)", {QString(name)}, dao::dbFailOnError);
    const QStringList listed{"alpha", "Mid", "Zeta"};
    Answer(prompts, "Load Import Template", listed, "alpha", QString(), true);
    EXPECT_EQ(AskImportTemplateName("Load"), "alpha");
    Answer(prompts, "Save Import Template", listed, "alpha", QString(), true);
    EXPECT_EQ(AskImportTemplateName("Save"), "alpha");
    // A typed name keeps its trailing blanks; Cancel gives nothing.
    Answer(prompts, "Save Import Template", listed, "alpha", "New one  ", true);
    EXPECT_EQ(AskImportTemplateName("Save"), "New one  ");
    // The typed text differs from the preset, and neither may come back after Cancel.
    Answer(prompts, "Save Import Template", listed, "alpha", "ignored", false);
    EXPECT_EQ(AskImportTemplateName("Save"), "");

    // A template stored in between is listed at the next opening.
    gdbUser.Execute("INSERT INTO [Daily Roll Import] ([Name]) VALUES (?)", {QString("New one  ")}, dao::dbFailOnError);
    Answer(prompts, "Load Import Template", {"alpha", "Mid", "New one  ", "Zeta"}, "alpha", QString(), true);
    EXPECT_EQ(AskImportTemplateName("Load"), "alpha");
}

TEST_F(ImportName, InstructionTextsByMode) {
    frmImportName save("Save");
    save.LoadForm();
    EXPECT_TRUE(save.Label1.Caption().startsWith("The Template name is a required field.  Please enter a name"));
    EXPECT_TRUE(save.Label1.Caption().endsWith("select the saved configuration from the 'Drop-Down' list provided "
                                               "and then select 'OK'."));
    frmImportName load("Load");
    load.LoadForm();
    EXPECT_EQ(load.Label1.Caption(), "Choose an import template from the dropdown list and press Okay to load the "
                                     "template\r\n\r\nTemplate Name:");
    save.UnloadForm();
    load.UnloadForm();
}

} // namespace
} // namespace strovel::test
