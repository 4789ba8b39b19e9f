// The program's input context stands between Qt and the desktop's input method: what the desktop names is kept for
// the programs the program starts, and a list popped up over a box stands for that box.
#include "platform/controls/input_method.h"
#include "support/window_driver.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>
#include <gtest/gtest.h>
#include <optional>

using namespace strovel;
using namespace strovel::controls;
using namespace strovel::test;

namespace {

// QT_IM_MODULE as the environment has it (nullopt: unset), and put back at the end.
class ImModule {
public:
    ImModule() : saved_(Get()) {}
    ~ImModule() { Set(saved_); }
    static std::optional<QByteArray> Get() {
        if (!qEnvironmentVariableIsSet("QT_IM_MODULE")) return std::nullopt;
        return qgetenv("QT_IM_MODULE");
    }
    static void Set(const std::optional<QByteArray>& value) {
        if (value)
            qputenv("QT_IM_MODULE", *value);
        else
            qunsetenv("QT_IM_MODULE");
    }

private:
    std::optional<QByteArray> saved_;
};

} // namespace

// While the application is made its input context is the program's, over what the desktop names; then the desktop's
// setting is back, unset where it was unset, for the programs the program starts.
TEST(InputMethod, TheDesktopsSettingIsBackOnceTheApplicationIsMade) {
    const ImModule saved;
    struct Case {
        std::optional<QByteArray> desktop;
        QByteArray whileMade;
    };
    const Case cases[] = {{std::nullopt, "strovel"}, {"ibus", "strovel:ibus"}, {"fcitx", "strovel:fcitx"},
                          {"", "strovel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop ? c.desktop->toStdString() : "(unset)");
        ImModule::Set(c.desktop);
        InputMethodAtDelivery();
        EXPECT_EQ(ImModule::Get(), std::optional<QByteArray>(c.whileMade));
        InputMethodStarted();
        EXPECT_EQ(ImModule::Get(), c.desktop);
    }
}

// A completer's list stands for its box; other controls, also in a popup of their own, stand for themselves.
TEST(InputMethod, ACompletersListStandsForItsBox) {
    OnScreen screen;
    QLineEdit box;
    QStringListModel names(QStringList{"Forêt été ça.tsn", "Forge.tsn"});
    QCompleter completer(&names);
    box.setCompleter(&completer);
    box.show();
    box.setFocus();
    completer.complete();
    QWidget* list = completer.popup();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(TypedInto(list), &box);
    EXPECT_EQ(TypedInto(&box), &box);
    QLineEdit alone;
    EXPECT_EQ(TypedInto(&alone), &alone);
    list->hide();
}
