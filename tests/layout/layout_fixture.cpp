/*
 * Builds the project that the layout cases run against and puts forms into windows for inspection.
 * The constructor fills globals and database rows before it opens the configuration editor; a case
 * then calls Check directly, or leaves an answer for a modal window through CheckWhenShown, which
 * ends in Check too. With both host and visit set, Check looks for a window of the host first;
 * otherwise it keeps one ShownForm and reuses it while the same live form is checked again. The
 * outcome goes to visit or, as text lines, to problems.
 */
#include "layout_fixture.h"

#include "events/event_hooks.h"
#include "events/frmeventdetail.h"
#include "events/frmevents.h"
#include "events/frmvtroll.h"
#include "shell/main_window_controls.h"

#include <QCoreApplication>
#include <QDate>

namespace strovel::test {

// The order matters: SeedProject writes to the database that OpenProject opened, and the editor
// opens last, once the ids, the user and the rows are in place.
LayoutWorld::LayoutWorld() {
    gaHardwareID = {0x4500, 0x6800};
    OpenProject(kNtsc);
    gsUserID = gsProjectOwner = QStringLiteral("ADMIN");
    glPermission = -1;
    gsProjectTag = QStringLiteral("1A2B");
    SeedProject();
    OpenProjectEditor();
    // The main window fills the screen below its title bar.
    frmMDI().Move(0, 0, kScreenWidth * 15, (kScreenHeight - kTitleBarHeight) * 15);
}

// These globals outlive the fixture, so values left by one case would reach the next. The shown
// window goes first because shown_ may still refer to a form that is unloaded below.
LayoutWorld::~LayoutWorld() {
    shown_.reset();
    UnloadEventLogWindow();
    UnloadVTRollWindow();
    gEventLogHooks = {};
    gsProjectTag.clear();
    gbAddNew = gbDetailOK = false;
    frmMDI().Timer1.SetEnabled(true);
}

void LayoutWorld::SeedProject() {
    gdbProject.Execute("DELETE FROM [VT Rolls]");
    for (const char* roll : {"VT0001", "VT0002 LONGER"})
        gdbProject.Execute("INSERT INTO [VT Rolls] ([VT Roll], [Description]) VALUES (?, ?)",
                           {QString::fromLatin1(roll), QStringLiteral("Roll of the first day")}, dao::dbFailOnError);
    gdbProject.Execute("UPDATE [General] SET [Last VTRoll] = 0");
    for (const char* tag : {"1A2B0001", "1A2B0002"})
        gdbProject.Execute("INSERT INTO [Dummy Events] ([VT Roll], [Tag], [Comments]) VALUES (?, ?, ?)",
                           {QStringLiteral("VT0001"), QString::fromLatin1(tag), QStringLiteral("Dummy Placeholder")},
                           dao::dbFailOnError);
    // Events with every box filled to its length, as an operator's long names fill them.
    dao::Recordset rs = gdbProject.OpenRecordset("Events", dao::dbOpenDynaset);
    // Event numbers run from 1000000001 to 1000000003: ten digits wide, yet below the 32-bit limit
    // of 2147483647.
    for (int n = 1; n <= 3; ++n) {
        rs.AddNew();
        const std::pair<const char*, QVariant> fields[] = {
            {"Event Number", 1000000000 + n},
            {"VT Roll", "VT0001"},
            {"Scene", "WWWWWWWWWW"},
            {"Take", "WWWW"},
            {"Slate", "WWWWWWWWWW"},
            {"Production Date", QDate(1996, 12, 31)},
            {"Scene Description", QString(50, 'W')},
            {"Sound Roll", "WWWWWWWWWW"},
            {"Daily Roll", "WWWWWWWWWW"},
            {"Lab Roll", "WWWWWWWWWW"},
            {"Camera Roll", "WWWWWWWWWW"},
            {"Load", 1234567890.0},
            {"Loaded", QDate(1996, 12, 31)},
            {"Print Date", QDate(1996, 12, 31)},
            {"Comments", QString(80, 'W')},
            {"Audio Tracks", "1234"},
            {"Film Rate", "24"},
            {"Film Gauge", "35 mm 4 perf"},
            {"Video TC In", "23:59:58:29"},
            {"Video TC Out", "23:59:59:29"},
            {"Audio TC In", "23:59:58:29"},
            {"audio tc out", "23:59:59:29"},
            {"KeyKode In Prefix", "KJ123456"},
            {"KeyKode In", "8888+88"},
            {"KeyKode Out Prefix", "KJ123456"},
            {"KeyKode out", "8888+88"},
            {"Ink Prefix In", "8888"},
            {"Ink In", "8888+88"},
            {"Ink Prefix Out", "8888"},
            {"Ink out", "8888+88"},
            {"Red Slope", "-8.8888"},
            {"Green Slope", "-8.8888"},
            {"Blue Slope", "-8.8888"},
            {"Red Offset", "-8.8888"},
            {"Green Offset", "-8.8888"},
            {"Blue Offset", "-8.8888"},
            {"Red Power", "-8.8888"},
            {"Green Power", "-8.8888"},
            {"Blue Power", "-8.8888"},
            {"Saturation", "-8.8888"},
        };
        for (const auto& [field, value] : fields)
            rs.SetField(QString::fromLatin1(field), value);
        rs.Update();
    }
}

// Ids and resolution are set before the old editor is released, so the new one opens under the new
// values. Each id must fit a signed 16-bit slot: 0x6800 is 26624, below the limit of 32767.
frmConfigDetail& LayoutWorld::Editor(int encoderId, int glimmercastId, bool hd) {
    gaHardwareID = {int16_t(encoderId), int16_t(glimmercastId)};
    gbHDResolution = hd;
    ReleaseConfigDetail();
    return OpenProjectEditor();
}

QWidget* LayoutWorld::HostWindow(controls::Form& form) {
    const bool child = form.formKind() == controls::FormKind::MdiChild;
    // Only the main window and its children are shown from here. Any other form must already have
    // a view in the host; without one the result is nullptr and Check falls back to a ShownForm.
    if (child || &form == &frmMDI()) {
        if (!host->ViewOf(frmMDI())) {
            frmMDI().SetVisible(true);
            host->ShowModeless(frmMDI());
        }
        if (child && !host->ViewOf(form)) form.Show();
    }
    controls::FormView* view = host->ViewOf(form);
    if (!view) return nullptr;
    // Handling one event can post others, so a single pass might leave layout work pending.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    return view->widget();
}

void LayoutWorld::Check(controls::Form& form, const QString& state) {
    if (QWidget* window = host && visit ? HostWindow(form) : nullptr) {
        shown_.reset();
        shownForm_ = nullptr;
        visit(form, window, state);
        return;
    }
    // A form unloaded and made again may take the place of the one shown before.
    if (shownForm_ != &form || !shown_ || shownLife_.expired()) {
        // Emptying the pointer first destroys the old ShownForm before the new one is built;
        // assignment alone would have both alive at once.
        shown_.reset();
        shown_ = std::make_unique<ShownForm>(form);
        shownForm_ = &form;
        shownLife_ = form.LifeToken();
    } else {
        shown_->Settle();
    }
    if (visit) {
        visit(form, shown_->window(), state);
        return;
    }
    const QString lead = state.isEmpty() ? QString() : "[" + state + "] ";
    for (const QString& line : LayoutProblems(form, shown_->window(), exceptions))
        problems << lead + line;
}

// This only registers an answer; the check runs later, when the program opens the window. The
// lambda therefore holds copies of state and prepare, and the fixture must still exist by then.
void LayoutWorld::CheckWhenShown(const QString& name, const QString& state,
                                 std::function<void(controls::Form&)> prepare) {
    prompts.answerWindow(name, [this, state, prepare](ModalWindow& window) {
        controls::Form* form = controls::FormOfModalWindow(window);
        EXPECT_NE(form, nullptr) << state.toStdString();
        if (!form) return 0;
        if (prepare) prepare(*form);
        Check(*form, state);
        // The window goes with its form: its view goes first.
        shown_.reset();
        shownForm_ = nullptr;
        form->Hide();
        return 0;
    });
}

} // namespace strovel::test
