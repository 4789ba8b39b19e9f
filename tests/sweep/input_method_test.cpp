// Text typed through the desktop's keyboard set-up on the whole program (tests/on_x11.sh): dead keys typed into a file
// dialog's box while its name completer's list is up, and, with an IBus daemon of the run's own (tests/on_x11.sh
// --ibus: the tests named ThroughIBus), Japanese converted by the anthy engine and dead keys composed by IBus's
// French keyboard, also typed at once as the window opens. Each step reads the box as drawn (its text, and the preedit
// the input method shows in it) and what the program kept (the project file, the stored description).
#include "ibus_engine.h"
#include "operator_steps.h"

#include "database/dbfiles.h"
#include "platform/dao/dao.h"
#include "support/x11_windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace strovel;
using namespace strovel::test;
using namespace strovel::test::seen;

namespace {

const QString kDialog = QStringLiteral("QFileDialog");
const QString kNameBox = QStringLiteral("fileNameEdit");
const QString kProject = QStringLiteral("frmProject");
const QStringList kForest = {"F", "o", "r", "dead_circumflex", "e", "t"};

QString NameBox() {
    return Text(kDialog, kNameBox);
}

bool NameBoxUp() {
    return InFront(kDialog) && Focus() == kDialog + "." + kNameBox;
}

// Empties the file dialog's name box, as a program would (the input method's preedit goes with it).
void EmptyNameBox() {
    if (auto* box = qobject_cast<QLineEdit*>(Control(kDialog, kNameBox))) box->clear();
}

// The preedit the input method shows in the boxes (what it sent last), read on the program's thread.
class Preedit : public QObject {
public:
    Preedit() { qApp->installEventFilter(this); }
    ~Preedit() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::InputMethod) text = static_cast<QInputMethodEvent*>(event)->preeditString();
        return false;
    }
    QString text;
};

// Opens a file dialog with `opener` and types `keys` into its name box `delay` ms apart, in the one xdotool call that
// opens it (delay < 0: 20 ms apart once the dialog is up): the box holds `expected`, and the main window got nothing.
QString TypeIntoTheNameBox(Operator& op, const QString& opener, int delay, const QStringList& keys,
                           const QString& expected) {
    if (delay < 0) {
        op.Xdotool({"key", opener});
        if (!op.WaitFor(NameBoxUp)) return QStringLiteral("no file dialog came up with the focus in its box");
        op.Xdotool(Keys(20, keys));
    } else {
        op.Xdotool(Keys(delay, QStringList{opener} + keys));
    }
    op.WaitFor([expected] { return NameBox() == expected; });
    const QString box = op.OnGui(NameBox);
    const QString user = op.OnGui([] { return Text("frmMDI", "panUser"); });
    if (box == expected && user == QLatin1String("ADMIN")) return {};
    return QStringLiteral("the dialog's box holds '%1', the status bar's user box '%2' (focus %3)")
        .arg(box, user, op.OnGui([] { return Focus(); }));
}

// A project file in the Projects folder whose name begins as the typed name does, so that the file dialog's name
// completer pops its list up over the box as the letters before the dead key come.
class MatchingFile {
public:
    MatchingFile(const QString& folder, const QString& name) : path_(QDir(folder).filePath(name)) {
        QFile file(path_);
        file.open(QIODevice::WriteOnly);
    }
    ~MatchingFile() { QFile::remove(path_); }
    MatchingFile(const MatchingFile&) = delete;
    MatchingFile& operator=(const MatchingFile&) = delete;

private:
    QString path_;
};

} // namespace

// A dead key typed into a file dialog's name box while its completer's list is up (a file in the folder begins with
// the letters typed before it) composes in the box, typed at once as the dialog opens and into the dialog up.
TEST_F(OperatorOnX11, DISABLED_ADeadKeyTypedWhileTheNameCompleterIsUpComposesInTheBox) {
    REQUIRE_TYPING();
    const MatchingFile forest(folders.programFile("Projects"), QStringLiteral("Forêt été ça.tsn"));
    const MatchingFile log(folders.programFile("Projects"), QStringLiteral("Bûcheron.tsn"));
    Operator op;
    op.Run([&] {
        if (!op.Layout("fr")) return;
        for (const char* opener : {"ctrl+o", "ctrl+n"})
            for (const int delay : {20, -1})
                op.Try(QStringLiteral("fr, 'Forêt été ça.tsn' in the folder: %1, F o r ^ e t %2: the box holds Forêt")
                           .arg(opener, delay < 0 ? "into the dialog up" : "at once 20 ms apart"),
                       Operator::kTries,
                       [&](int) { return TypeIntoTheNameBox(op, opener, delay, kForest, QStringLiteral("Forêt")); });
        op.Try("fr, 'Bûcheron.tsn' in the folder: ctrl+o, B ^ u c h e at once: the box holds Bûche", Operator::kTries,
               [&](int) {
                   return TypeIntoTheNameBox(op, "ctrl+o", 20, {"B", "dead_circumflex", "u", "c", "h", "e"},
                                             QStringLiteral("Bûche"));
               });
    });
}

// IBus on its French keyboard composes the dead keys: typed at once as the file dialog opens they land whole in its
// box, and so they do while the name completer's list is up (a file in the folder begins as the name typed).
TEST_F(OperatorOnX11, DISABLED_DeadKeysTypedThroughIBusComposeInTheWindowThatOpens) {
    REQUIRE_TYPING();
    const QString projects = folders.programFile("Projects");
    Operator op;
    op.Run([&] {
        const IBusEngine french(QStringLiteral("xkb:fr::fra"));
        if (const QString missing = french.Missing(); !missing.isEmpty()) {
            op.Try("IBus types with its French keyboard", 1, [missing](int) { return missing; });
            return;
        }
        if (!op.Layout("fr")) return;
        for (const bool matching : {false, true}) {
            std::optional<MatchingFile> forest;
            if (matching) forest.emplace(projects, QStringLiteral("Forêt été ça.tsn"));
            for (const char* opener : {"ctrl+n", "ctrl+o"})
                for (const int delay : {20, 1, -1})
                    op.Try(QStringLiteral("IBus fr%1: %2, F o r ^ e t %3: the box holds Forêt")
                               .arg(matching ? QStringLiteral(", 'Forêt été ça.tsn' in the folder") : QString(), opener,
                                    delay < 0 ? QStringLiteral("into the dialog up")
                                              : QStringLiteral("at once %1 ms apart").arg(delay)),
                           Operator::kTries, [&](int) {
                               return TypeIntoTheNameBox(op, opener, delay, kForest, QStringLiteral("Forêt"));
                           });
        }
    });
}

// Japanese through IBus's anthy engine: the box shows the reading as preedit, then its conversion, and what is
// committed is what the program keeps: the new project's file is named 東京 and its description stored as てすと東京.
// The reading typed at once as the file dialog opens shows in the dialog's box.
TEST_F(OperatorOnX11, DISABLED_JapaneseTypedThroughIBusNamesTheProjectAndFillsItsDescription) {
    REQUIRE_TYPING();
    const QString projects = folders.programFile("Projects");
    const QString tokyo = QStringLiteral("東京");
    Operator op;
    const auto preedit = std::make_shared<Preedit>();
    const auto shown = [&preedit] { return preedit->text; };
    const auto typed = [](const QString& text) { return Typed(20, text); };
    op.Run([&] {
        const IBusEngine japanese(QStringLiteral("anthy"));
        if (const QString missing = japanese.Missing(); !missing.isEmpty()) {
            op.Try("IBus types with anthy", 1, [missing](int) { return missing; });
            return;
        }
        // Anthy starts in its Latin mode; Ctrl+comma turns it to its next mode. In Hiragana mode "a" shows あ.
        op.Try("anthy is turned to Hiragana in the file dialog's box", 1, [&](int) {
            op.Xdotool({"key", "ctrl+n"});
            if (!op.WaitFor(NameBoxUp)) return QStringLiteral("no file dialog came up with the focus in its box");
            op.OnGui(EmptyNameBox);
            for (int turn = 0; turn < 6; ++turn) {
                op.OnGui([&preedit] { preedit->text.clear(); });
                op.Xdotool({"key", "a"});
                op.WaitFor([&] { return !shown().isEmpty() || !NameBox().isEmpty(); });
                const QString seen = op.OnGui(shown);
                if (!seen.isEmpty()) {
                    op.Xdotool({"key", "Escape"});
                    op.WaitFor([&] { return shown().isEmpty(); });
                }
                op.OnGui(EmptyNameBox);
                if (seen == QStringLiteral("あ")) return QString();
                op.Xdotool({"key", "ctrl+comma"});
            }
            return QStringLiteral("anthy never showed あ for a");
        });
        op.Try("Ctrl+N and 'toukyou' at once 20 ms apart: the dialog's box shows the reading とうきょう",
               Operator::kTries, [&](int) {
                   op.Xdotool(Keys(20, {"ctrl+n", "t", "o", "u", "k", "y", "o", "u"}));
                   op.WaitFor([&] { return shown() == QStringLiteral("とうきょう"); });
                   const QString seen = op.OnGui(shown);
                   const QString box = op.OnGui(NameBox);
                   if (seen == QStringLiteral("とうきょう") && box.isEmpty() && op.OnGui(NameBoxUp)) return QString();
                   return QStringLiteral("the preedit '%1', the box '%2' (focus %3)").arg(seen, box, op.OnGui([] {
                       return Focus();
                   }));
               });
        op.Try("File > New Project: toukyou space Return Return names the file 東京.tsn; 'tesuto' Return 'toukyou' "
               "space Return into Project Information's Description, OK: stored as てすと東京",
               1, [&](int) {
                   op.Xdotool({"key", "ctrl+n"});
                   if (!op.WaitFor(NameBoxUp))
                       return QStringLiteral("no file dialog came up with the focus in its box");
                   op.OnGui(EmptyNameBox);
                   op.Xdotool(typed("toukyou"));
                   if (!op.WaitFor([&] { return shown() == QStringLiteral("とうきょう"); }))
                       return "the preedit shows '" + op.OnGui(shown) + "'";
                   op.Xdotool({"key", "space"});
                   if (!op.WaitFor([&] { return shown() == tokyo; }))
                       return "the conversion shows '" + op.OnGui(shown) + "'";
                   op.Xdotool({"key", "Return"});
                   if (!op.WaitFor([&] { return NameBox() == tokyo; }))
                       return "the box holds '" + op.OnGui(NameBox) + "'";
                   op.Xdotool({"key", "Return"});
                   if (!op.WaitFor([] { return InFront(kProject); }))
                       return QStringLiteral("Project Information did not come up");
                   if (!QFile::exists(QDir(projects).filePath(tokyo + ".tsn")))
                       return "the Projects folder holds " + QDir(projects).entryList(QDir::Files).join(", ");
                   op.Xdotool(op.ClickInto(kProject, "txtDescription"));
                   if (!op.WaitFor([] { return Focus() == kProject + ".txtDescription"; }))
                       return "the click did not focus Description (focus " + op.OnGui([] { return Focus(); }) + ")";
                   op.Xdotool(typed("tesuto") + QStringList{"key", "Return"} + typed("toukyou") +
                              QStringList{"key", "space"});
                   if (!op.WaitFor([&] { return shown() == tokyo; }))
                       return "the conversion shows '" + op.OnGui(shown) + "'";
                   op.Xdotool({"key", "Return"});
                   const QString expected = QStringLiteral("てすと東京");
                   op.WaitFor([&] { return Text(kProject, "txtDescription") == expected; });
                   const QString box = op.OnGui([] { return Text(kProject, "txtDescription"); });
                   if (box != expected) return "Description holds '" + box + "'";
                   op.Xdotool(op.ClickInto(kProject, "btnOK"));
                   if (!op.WaitFor([] { return !Window(kProject); }))
                       return QStringLiteral("Project Information did not close on OK");
                   const QString stored = op.OnGui([] {
                       dao::Recordset rs = gdbProject.OpenRecordset("Project", dao::dbOpenSnapshot);
                       return rs.Eof() ? QString("(no row)") : rs["Description"].toString();
                   });
                   return stored == expected ? QString() : "the project's Description is '" + stored + "'";
               });
    });
}
