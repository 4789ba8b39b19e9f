// What an input method sends a text box, as its QInputMethodEvents: a preedit that opens over the box's selected text
// stays open while the box follows the change (the key that opened it would be lost where the caret moved), and the
// text it commits goes through the box's typing rules as typed keys do.
#include "platform/controls/controls.h"
#include "support/window_driver.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QtWidgets/private/qlineedit_p.h>
#include <QtWidgets/private/qwidgetlinecontrol_p.h>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace strovel::controls;
using namespace strovel::test;

namespace {

// A window with the kinds of rule boxes have: capitals and a length, number boxes that swallow what is no digit or
// point (and, for an offset, minus), a multi-line box that swallows "#", a combo box's own box, a list that takes
// digits only (a log level), a mask of digits, and the form's own "+" key.
class frmRules : public Form {
public:
    TextBox txtRoll{*this, "txtRoll"};
    TextBox txtSlope{*this, "txtSlope"};
    TextBox txtOffset{*this, "txtOffset"};
    TextBox txtNotes{*this, "txtNotes"};
    ComboBox cmbName{*this, "cmbName"};
    ComboBox cmbLevel{*this, "cmbLevel"};
    MaskEdBox medInk{*this, "medInk"};
    QStringList log;

    frmRules() : Form("frmRules") {
        SetKeyPreview(true);
        KeyPress = [this](int16_t& key) {
            if (key != '+') return;
            log << "plus";
            key = 0;
        };
        txtRoll.SetMaxLength(6);
        txtRoll.KeyPress = [](int16_t& key) { key = int16_t(QChar(char16_t(uint16_t(key))).toUpper().unicode()); };
        txtSlope.KeyPress = [](int16_t& key) {
            if (!(key >= '0' && key <= '9') && key != '.' && key != 8) key = 0;
        };
        txtOffset.KeyPress = [](int16_t& key) {
            if (!(key >= '0' && key <= '9') && key != '.' && key != '-' && key != 8) key = 0;
        };
        txtSlope.SetTakesNumbers(true);
        txtOffset.SetTakesNumbers(true);
        cmbLevel.KeyPress = [](int16_t& key) {
            if (!(key >= '0' && key <= '9') && key != 8) key = 0;
        };
        txtNotes.SetMultiLine(true);
        txtNotes.KeyPress = [](int16_t& key) {
            if (key == '#') key = 0;
        };
        txtRoll.Change = [this] { log << "Change " + txtRoll.Text(); };
        medInk.SetPromptChar(' ');
        medInk.SetMask("####+##");
    }
    TextBox& Box(const QString& name) {
        for (TextBox* box : {&txtRoll, &txtSlope, &txtOffset, &txtNotes, static_cast<TextBox*>(&medInk)})
            if (box->Name() == name) return *box;
        throw std::invalid_argument(name.toStdString());
    }
};

// The preedit a one-line box shows.
QString ShownPreedit(QLineEdit* edit) {
    return static_cast<QLineEditPrivate*>(QObjectPrivate::get(edit))->control->preeditAreaText();
}

// A box of the window given the focus, its whole text selected.
QWidget* EnterSelected(WindowDriver& w, const QString& name) {
    QWidget* box = w.widget(name);
    box->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    else
        static_cast<QPlainTextEdit*>(box)->selectAll();
    return box;
}

void SendToBox(QWidget* box, const QString& preedit, const QString& commit = {}) {
    QInputMethodEvent event(preedit, {});
    if (!commit.isEmpty()) event.setCommitString(commit);
    QApplication::sendEvent(box, &event);
}

} // namespace

// The operator enters a box whose text is selected and types through a composing input method: the first key's
// preedit replaces the selection and stays open, and the conversion committed is the box's text, under its rules.
TEST(InputMethodBox, APreeditOverTheSelectedTextStaysOpenAndItsCommitIsTyped) {
    OnScreen screen;
    frmRules f;
    f.txtRoll.SetText("ADMIN");
    WindowDriver w(f);
    auto* roll = static_cast<QLineEdit*>(w.widget("txtRoll"));
    roll->setFocus();
    roll->selectAll();
    ASSERT_EQ(f.txtRoll.SelLength(), 5);

    SendToBox(roll, "d");
    EXPECT_EQ(ShownPreedit(roll), "d") << "the box's refresh committed or dropped the preedit";
    EXPECT_EQ(roll->text(), "");
    EXPECT_EQ(f.txtRoll.Text(), "ADMIN") << "the box holds its text until the preedit ends";
    SendToBox(roll, "dmi");
    EXPECT_EQ(ShownPreedit(roll), "dmi");
    SendToBox(roll, "", "dmin");
    EXPECT_EQ(roll->text(), "DMIN") << "the committed text went through KeyPress's capitals";
    EXPECT_EQ(f.txtRoll.Text(), "DMIN");
    EXPECT_EQ(ShownPreedit(roll), "");

    // A commit with a new preedit after it (a Korean syllable done, the next begun): both stay, under MaxLength.
    SendToBox(roll, "ㄱ", "한국");
    EXPECT_EQ(f.txtRoll.Text(), "DMIN한국");
    EXPECT_EQ(ShownPreedit(roll), "ㄱ");
    SendToBox(roll, "", "xyz");
    EXPECT_EQ(f.txtRoll.Text(), "DMIN한국") << "MaxLength 6 holds for committed text";
    EXPECT_EQ(roll->text(), f.txtRoll.Text());
    EXPECT_EQ(f.log.last(), "Change DMIN한국");
}

// Committed text meets each rule a typed key meets, character by character, and is taken whole or not at all: where
// one of its characters is refused the box keeps what it had (a form's key acts still).
TEST(InputMethodBox, CommittedTextMeetsTheBoxsAndTheFormsRules) {
    OnScreen screen;
    struct Case {
        const char* box;
        QString before;
        QString commit;
        QString after;
        QStringList log;
    };
    const Case cases[] = {
        {"txtSlope", "0.9", "ü", "0.9", {}},
        {"txtSlope", "0.9", "é5", "0.9", {}},
        {"txtSlope", "0.9", "5", "0.95", {}},
        {"txtSlope", "", "0.9ü¨5", "", {}},
        {"txtRoll", "A", "b+c", "A", {"plus"}},
        {"txtRoll", "A", "bc", "ABC", {}},
        {"txtRoll", "", "ê", "Ê", {}},
        {"txtNotes", "x", "a#b", "x", {}},
        {"txtNotes", "x", "ab", "xab", {}},
        {"txtNotes", "x", "+", "x", {"plus"}},
        {"cmbName", "x", "a+b", "x", {"plus"}},
        {"cmbName", "x", "ab", "xab", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 '%2' + '%3'").arg(c.box, c.before, c.commit).toStdString());
        frmRules f;
        WindowDriver w(f);
        QWidget* box = w.widget(c.box);
        if (auto* combo = qobject_cast<QComboBox*>(box)) {
            combo->setEditText(c.before);
            Q_EMIT combo->lineEdit()->textEdited(c.before);
            combo->setFocus();
            combo->lineEdit()->end(false);
        } else if (auto* edit = qobject_cast<QLineEdit*>(box)) {
            edit->setText(c.before);
            Q_EMIT edit->textEdited(c.before);
            edit->setFocus();
            edit->end(false);
        } else {
            auto* lines = static_cast<QPlainTextEdit*>(box);
            lines->setPlainText(c.before);
            lines->setFocus();
            lines->moveCursor(QTextCursor::End);
        }
        f.log.clear();
        SendToBox(box, "", c.commit);
        const QString kept = c.box == QLatin1String("txtRoll")    ? f.txtRoll.Text()
                             : c.box == QLatin1String("txtSlope") ? f.txtSlope.Text()
                             : c.box == QLatin1String("txtNotes") ? f.txtNotes.Text()
                                                                  : f.cmbName.Text();
        EXPECT_EQ(kept, c.after);
        EXPECT_EQ(w.text(c.box), c.after);
        f.log.removeIf([](const QString& line) { return line.startsWith("Change"); });
        EXPECT_EQ(f.log, c.log);
    }
}

// A preedit that opens over the selected text takes it away while it is open. Where it ends with nothing the box's
// rules take (a letter in a number box, or no commit at all), the text and its selection come back, in the box and
// its model; where it ends in what the rules take, that replaces the text.
TEST(InputMethodBox, APreeditOverTheSelectionThatEndsInNothingTakenGivesTheTextBack) {
    OnScreen screen;
    struct Case {
        const char* box;
        QString commit;
        QString after;
        bool selected;
    };
    const Case cases[] = {
        {"txtSlope", QStringLiteral("하"), "1.0000", true},
        {"txtSlope", "", "1.0000", true},
        {"txtSlope", QStringLiteral("한5"), "1.0000", true},
        {"txtSlope", "5", "5", false},
        {"txtNotes", "#", "1.0000", true},
        {"txtNotes", "", "1.0000", true},
        {"txtNotes", "a#", "1.0000", true},
        {"txtNotes", "a", "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: '%2'").arg(c.box, c.commit).toStdString());
        frmRules f;
        TextBox& box = f.Box(c.box);
        box.SetText("1.0000");
        QStringList changes;
        box.Change = [&] { changes << box.Text(); };
        WindowDriver w(f);
        QWidget* widget = EnterSelected(w, c.box);
        SendToBox(widget, QStringLiteral("ㅎ"));
        EXPECT_EQ(w.text(c.box), "") << "the preedit took the selection away";
        EXPECT_EQ(box.Text(), "1.0000") << "the box holds its text until the preedit ends";
        SendToBox(widget, "", c.commit);
        EXPECT_EQ(w.text(c.box), c.after);
        EXPECT_EQ(box.Text(), c.after);
        // The window sees no change but the one to what the box holds at the end (a colour decision sends each on).
        EXPECT_EQ(changes, c.after == "1.0000" ? QStringList() : QStringList{c.after});
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_EQ(edit->selectedText(), c.selected ? c.after : QString());
            EXPECT_EQ(box.SelLength(), c.selected ? int(c.after.size()) : 0);
        } else {
            EXPECT_EQ(static_cast<QPlainTextEdit*>(widget)->textCursor().selectedText(),
                      c.selected ? c.after : QString());
        }
    }
}

// Digits an input method commits full-width (anthy and Pinyin do in their own modes) are digits to a box that takes
// digits only, a number box and a mask's digit places, also where a preedit opened over the selected text first; a
// box that takes any text keeps them as committed, as a plain box does.
TEST(InputMethodBox, FullWidthDigitsCommittedAreDigitsWhereTheBoxTakesDigitsOnly) {
    OnScreen screen;
    struct Case {
        const char* box;
        QString preedit;
        QString commit;
        QString after;
    };
    const Case cases[] = {
        {"medInk", "", QStringLiteral("１２３４"), "1234+  "},
        {"medInk", QStringLiteral("１２３４"), QStringLiteral("１２３４"), "1234+  "},
        {"medInk", "", QStringLiteral("０１２３４５６"), "0000+00"},
        {"medInk", "", QStringLiteral("０１２３４５"), "0123+45"},
        {"txtSlope", QStringLiteral("０"), QStringLiteral("０.９"), "0.9"},
        {"txtRoll", "", QStringLiteral("１２"), QStringLiteral("１２")},
        {"txtNotes", "", QStringLiteral("１#"), ""},
        {"txtNotes", "", QStringLiteral("１"), QStringLiteral("１")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: '%2' then '%3'").arg(c.box, c.preedit, c.commit).toStdString());
        frmRules f;
        f.medInk.SetText("0000+00");
        WindowDriver w(f);
        QWidget* widget = EnterSelected(w, c.box);
        if (!c.preedit.isEmpty()) SendToBox(widget, c.preedit);
        SendToBox(widget, "", c.commit);
        EXPECT_EQ(f.Box(c.box).Text(), c.after);
        EXPECT_EQ(w.text(c.box), c.after);
    }
}

// The focus comes back to a box whose entry selects its text (a message over its window closed) and the input method
// resets itself with an empty event: the first click into the box still keeps the selection, so that the text typed
// next replaces it; a preedit in between is typing, after which a click puts the caret.
TEST(InputMethodBox, AnEmptyEventAsTheFocusComesBackLeavesTheClickKeepingTheSelection) {
    OnScreen screen;
    for (const bool typedBetween : {false, true}) {
        SCOPED_TRACE(typedBetween ? "a preedit between" : "an empty event");
        frmRules f;
        f.txtRoll.SetText("ADMIN");
        f.txtRoll.GotFocus = [&f] {
            f.txtRoll.SetSelStart(0);
            f.txtRoll.SetSelLength(6);
        };
        WindowDriver w(f);
        w.click("txtRoll");
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(w.window());
        ASSERT_EQ(w.selectedText("txtRoll"), "ADMIN");
        SendToBox(w.widget("txtRoll"), "");
        if (typedBetween) {
            SendToBox(w.widget("txtRoll"), "d");
            SendToBox(w.widget("txtRoll"), "");
        }
        w.click("txtRoll", QPoint(4, 4));
        EXPECT_EQ(w.selectedText("txtRoll"), typedBetween ? QString() : QStringLiteral("ADMIN"));
    }
}

// A number an input method commits in its full-width and ideographic forms (anthy's Hiragana mode: digits, "。" or
// "．" for the point, "ー" or "－" for the minus) is the number typed, in a number box entered with its text selected:
// the preedit over the selection, then its commit.
TEST(InputMethodBox, ANumberCommittedInFullWidthFormsIsTheNumberTyped) {
    OnScreen screen;
    struct Case {
        const char* box;
        QString commit;
        QString after;
    };
    const Case cases[] = {
        {"txtSlope", QStringLiteral("１。５"), "1.5"},
        {"txtOffset", QStringLiteral("ー０。０５"), "-0.05"},
        {"txtOffset", QStringLiteral("－０．２"), "-0.2"},
        {"txtSlope", QStringLiteral("１．２"), "1.2"},
        {"txtSlope", QStringLiteral("０。８"), "0.8"},
        {"txtSlope", QStringLiteral("ー０。８"), "1.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: '%2'").arg(c.box, c.commit).toStdString());
        frmRules f;
        TextBox& box = f.Box(c.box);
        box.SetText("1.0000");
        WindowDriver w(f);
        QWidget* widget = EnterSelected(w, c.box);
        SendToBox(widget, c.commit);
        SendToBox(widget, "", c.commit);
        EXPECT_EQ(box.Text(), c.after);
        EXPECT_EQ(w.text(c.box), c.after);
    }
}

// A commit the box refuses (a letter in a number box, a Hangul syllable composed over the selected text, whichever
// order the input method sends its end in) leaves the box's text and its selection, in the box and its model, and
// changes nothing: the digit typed next replaces the selection, as in a plain box.
TEST(InputMethodBox, ARefusedCommitKeepsTheTextAndItsSelectionForTheNextKey) {
    OnScreen screen;
    struct Step {
        QString preedit;
        QString commit;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a letter with a digit", {{"", "1a"}}},
        {"a letter alone", {{"", "a"}}},
        {"a syllable, its preedit ended with its commit", {{QStringLiteral("ㅎ"), ""}, {QStringLiteral("하"), ""},
                                                          {"", QStringLiteral("하")}}},
        {"a syllable, its preedit emptied before its commit", {{QStringLiteral("ㅎ"), ""}, {QStringLiteral("하"), ""},
                                                               {"", ""}, {"", QStringLiteral("하")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmRules f;
        f.txtSlope.SetText("1.0000");
        QStringList changes;
        f.txtSlope.Change = [&] { changes << f.txtSlope.Text(); };
        WindowDriver w(f);
        auto* edit = static_cast<QLineEdit*>(EnterSelected(w, "txtSlope"));
        for (const Step& step : c.steps)
            SendToBox(edit, step.preedit, step.commit);
        EXPECT_EQ(f.txtSlope.Text(), "1.0000");
        EXPECT_EQ(edit->text(), "1.0000");
        EXPECT_EQ(edit->selectedText(), "1.0000");
        EXPECT_EQ(f.txtSlope.SelLength(), 6);
        EXPECT_EQ(changes, QStringList());
        QTest::keyClick(edit, Qt::Key_5);
        EXPECT_EQ(f.txtSlope.Text(), "5");
        EXPECT_EQ(edit->text(), "5");
    }
}

// A number box tells the input method it takes numbers (engines that honour it type digits); other boxes do not.
TEST(InputMethodBox, ANumberBoxTellsTheInputMethodItTakesNumbers) {
    OnScreen screen;
    frmRules f;
    WindowDriver w(f);
    for (const char* name : {"txtSlope", "txtOffset", "txtRoll"}) {
        SCOPED_TRACE(name);
        QWidget* box = w.widget(name);
        box->setFocus();
        QInputMethodQueryEvent query(Qt::ImHints);
        QApplication::sendEvent(box, &query);
        const auto hints = Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
        EXPECT_EQ(bool(hints & Qt::ImhFormattedNumbersOnly), QLatin1String(name) != QLatin1String("txtRoll"));
    }
}

// An editable list's own box (a log level) entered with its text selected: a preedit over the selection that ends in
// nothing the list takes (cancelled, or its commit refused) gives the text and its selection back, in the box and the
// list, which kept its text meanwhile; one whose commit is taken replaces the text.
TEST(InputMethodBox, APreeditOverAnEditableListsSelectionThatEndsInNothingGivesTheTextBack) {
    OnScreen screen;
    struct Case {
        QString commit;
        QString after;
        bool selected;
    };
    const Case cases[] = {
        {"", "10", true},
        {"a", "10", true},
        {QStringLiteral("２"), "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commit.toStdString());
        frmRules f;
        f.cmbLevel.SetText("10");
        QStringList changes;
        f.cmbLevel.Change = [&] { changes << f.cmbLevel.Text(); };
        WindowDriver w(f);
        auto* list = static_cast<QComboBox*>(w.widget("cmbLevel"));
        list->setFocus();
        list->lineEdit()->selectAll();
        SendToBox(list, "a");
        EXPECT_EQ(f.cmbLevel.Text(), "10") << "the list holds its text while the preedit is open";
        SendToBox(list, "", c.commit);
        EXPECT_EQ(f.cmbLevel.Text(), c.after);
        EXPECT_EQ(list->currentText(), c.after);
        EXPECT_EQ(list->lineEdit()->selectedText(), c.selected ? c.after : QString());
        EXPECT_EQ(changes, c.after == "10" ? QStringList() : QStringList{c.after});
    }
}
