/*
 * Asks a new user whether to open the getting-started help, steered by one INI entry.
 * AskForGettingStartedHelp sets the entry to "YES", and ShowGettingStartedIfAsked later reads it
 * and runs the prompt modally. Both buttons first store the "don't show again" choice; Show Help
 * then sends F1 to the program itself. Unless the box is ticked the entry stays "YES", so the
 * prompt returns at the next check.
 */
#include "foundation/frmstarthelp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "foundation/formposition.h"
#include "foundation/mousepointer.h"
#include "foundation/settings.h"

namespace strovel {

namespace {

const QString kSection = QStringLiteral("General");
const QString kKey = QStringLiteral("GettingStartedHelp");

// Presses F1 in the active window, so that the program's help opens at its topic; returns once handled.
void SendHelpKey() {
    // The cast gives null when there is no widget application, and the function then does nothing.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The widget with the focus comes first, and the active window serves when no widget has it.
    QWidget* target =
        app ? (QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow()) : nullptr;
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, which is why the events can live on
    // the stack.
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace

frmStartHelp::frmStartHelp() : Form(QStringLiteral("frmStartHelp"), controls::FormKind::Dialog) {
    SetCaption(QStringLiteral("Help"));
    Label1.SetWordWrap(true);
    Label1.SetCaption(QStringLiteral(
        "Strovel has detected that your Telecine settings may not be initialized properly.  do you want to see the "
        "'first Time Startup' help topic for assistance in getting started?"));
    chkLastTime.SetCaption(QStringLiteral("Don't show this message again"));
    btnShowHelp.SetCaption(QStringLiteral("Show Help"));
    btnShowHelp.SetDefault(true);
    btnCancel.SetCaption(QStringLiteral("Continue"));
    btnCancel.SetCancel(true);

    Load = [this] { CenterForm(*this); };
    Activate = [this] {
        RestoreNormalPointer();
        // Focus is only a convenience here, so a failure to set it is ignored and the prompt stays
        // usable.
        try {
            btnShowHelp.SetFocus();
        } catch (const std::exception&) {
        }
    };
    btnCancel.Click = [this] {
        RememberChoice();
        UnloadForm();
    };
    btnShowHelp.Click = [this] {
        RememberChoice();
        // Sent before the unload, so the key is handled while the prompt is still loaded.
        SendHelpKey();
        UnloadForm();
    };
}

void frmStartHelp::RememberChoice() {
    // An unticked box writes nothing; it does not reset the entry.
    if (chkLastTime.Value() == controls::vbChecked) WriteIni(kSection, kKey, QStringLiteral("No"), gsIniFile);
}

bool ShowGettingStartedIfAsked(controls::Form* owner) {
    // A missing entry reads as "0", so the prompt appears only after it was asked for. "yes" and
    // "Yes" count too.
    if (ReadIni(kSection, kKey, QStringLiteral("0"), gsIniFile).toUpper() != QLatin1String("YES")) return false;
    frmStartHelp prompt;
    prompt.Show(controls::vbModal, owner);
    prompt.UnloadForm();
    return true;
}

void AskForGettingStartedHelp() {
    // Replaces an earlier "No", so the prompt comes back even for a user who had turned it off.
    WriteIni(kSection, kKey, QStringLiteral("YES"), gsIniFile);
}

} // namespace strovel
