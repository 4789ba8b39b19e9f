#pragma once

// The focus sweep: every text box of every window of the layout table, empty and holding text, entered every way an
// operator enters it, and every label with an access key. A box's kind is the one its window's rules give it: it
// selects its whole text on entry, or it is listed among the boxes that keep the caret. For each box:
// - Tab, a click into its middle and its label's access key: a selecting box has its whole text selected and keys
//   typed replace it; a caret box shows no selection and takes the caret where the click puts it;
// - after keys typed, its window made active again by a click on another window and back (a child window also by a
//   click on another child window and back on its frame, and by its menu key, which runs the program's command): the
//   focus is on the box, GotFocus did not run again, a selecting box has its whole text selected and a caret box its
//   caret where it was;
// - wherever it types, up to four keys at once ("1234" where the box takes digits): the box shows and holds the text
//   they give, as its model works it out;
// - Tab round the window from its last control (and Shift+Tab from its first), the box chosen by a click, the window
//   left and brought back: the focus is on the box.
// Every label with an access key focuses the control it names: the one it stands beside, or above. The hands are
// QTest's offscreen and the window system's on X11 (tests/on_x11.sh). Child windows go into the main window's area
// through the program's window host, as the program shows them.

#include "focus_hands.h"

#include "platform/controls/controls.h"
#include "platform/controls/view.h"

#include <QStringList>
#include <QWidget>
#include <map>
#include <memory>
#include <set>

namespace strovel::test {

struct TypedKeys;

class FocusSweep {
public:
    FocusSweep(Hands& hands, controls::QtWindowHost& host);
    ~FocusSweep();

    // Walks the boxes and labels of a shown window not walked in an earlier state.
    void Walk(controls::Form& form, QWidget* window, const QString& state);

    QStringList findings;
    // What was walked, for the summary.
    int boxes = 0, selecting = 0, caret = 0, empty = 0, filled = 0, neverEmpty = 0, unchanged = 0, readOnly = 0;
    int labels = 0, labelsNamingNone = 0, returns = 0, rounds = 0, roundsNotStarted = 0, typings = 0;
    QString Summary() const;
    // The boxes that no state of the window walked shows enabled, each "hidden" or "disabled".
    std::map<QString, QString> NotWalked() const;
    // The boxes walked, as "form.box".
    const std::set<QString>& Walked() const { return walked_; }

private:
    struct Box;
    void SweepBox(controls::Form& form, controls::TextBox& box, QWidget* window);
    void Variant(Box& b, const QString& base, const char* variant);
    void Rounds(Box& b, const QString& text);
    void ReadOnly(Box& b);
    void Labels(controls::Form& form, QWidget* window);
    // Leaves the box for the control before it, its window active, and gives it the text.
    bool Away(Box& b, const QString& where, const QString& text);
    // The focus came into the box: it shows what its kind shows (a click's caret where given).
    bool EntryShows(Box& b, const QString& where, const QString& how, int clickCaret);
    // Types the keys into the box: it shows and holds the text they give.
    void TypeAndCheck(Box& b, const QString& where, const QString& how, const TypedKeys& typed);
    // Makes another window active and the box's window again: 0 another window, and back by a click; a child window
    // also 1 another child window and back by a click on its title, 2 back by its menu key. kMakeActive only makes the
    // box's window active.
    static constexpr int kMakeActive = -1;
    void LeaveAndReturn(Box& b, int way);
    void MakeActive(QWidget* window, const QString& where);
    int ReturnWays(const Box& b) const;
    QString ReturnName(const Box& b, int way) const;
    QPoint Neutral(QWidget* window) const;
    void Find(const QString& where, const QString& what) { findings << where + ": " + what; }

    Hands& hands_;
    controls::QtWindowHost& host_;
    std::unique_ptr<QWidget> elsewhere_;
    std::unique_ptr<controls::Form> otherChild_;
    std::set<QString> walked_;
    std::set<QString> seen_;
    std::map<QString, QString> notWalked_;
    std::set<QString> labelsWalked_;
    // Labels whose control cannot take the focus in any state walked.
    std::set<QString> labelsOfDisabled_;
    // Widgets of Qt's own that Tab stops at.
    std::set<QString> strays_;
};

} // namespace strovel::test
