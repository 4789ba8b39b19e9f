#pragma once

// The world every window of the layout table is shown in: the program's database files with a
// project whose configuration is loaded in the configuration editor, VT rolls and events with
// values of full length, a user who may do everything, the main window at the size of the screen.

#include "configuration/config_fixture.h"
#include "support/layout_check.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace strovel::test {

class LayoutWorld : public ConfigTest {
public:
    LayoutWorld();
    ~LayoutWorld() override;

    // Shows the form as the program shows it (or lets it settle when it is shown already) and records
    // what its layout breaks, each line led by `state`.
    void Check(controls::Form& form, const QString& state = QString());
    // The next modal window `name` that the program shows is checked in `state` and closed; `prepare`
    // first puts it in that state.
    void CheckWhenShown(const QString& name, const QString& state,
                        std::function<void(controls::Form&)> prepare = nullptr);

    // Opens the configuration editor of the project for the unit models given by their hardware ids, at
    // high-definition resolution or not.
    frmConfigDetail& Editor(int encoderId, int glimmercastId, bool hd);

    std::vector<LayoutException> exceptions;
    QStringList problems;
    // When set, runs on each shown window in place of the layout check.
    std::function<void(controls::Form& form, QWidget* window, const QString& state)> visit;
    // When set, windows go on the screen through this host as the program shows them: a child window into the main
    // window's area (the main window shown first), a form that the case showed itself in the window it has.
    controls::QtWindowHost* host = nullptr;
    using ConfigTest::folders;

private:
    void SeedProject();
    // The form's window shown through `host`, or nullptr when the host shows none.
    QWidget* HostWindow(controls::Form& form);

    ModelGuard models_;

    std::unique_ptr<ShownForm> shown_;
    controls::Form* shownForm_ = nullptr;
    std::weak_ptr<int> shownLife_;
};

} // namespace strovel::test
