/*
 * Checks the address arithmetic, the choice of the computer's own address and the question whether
 * networking is enabled. The adapters come from a hook that each test fills, so the results do not
 * depend on the machine. The saved address, mask and setting go through the INI file: a test
 * writes them, scripts the dialogs in the order they will appear, makes the call and reads the
 * file back.
 */
#include <gtest/gtest.h>

#include "devicelink/discovery.h"
#include "devicelink/local_address.h"
#include "link_fixture.h"
#include "platform/error.h"
#include "platform/ini.h"
#include "support/scoped_value.h"

using namespace strovel;
using namespace strovel::test;

namespace {

using Adapters = QList<AdapterAddress>;

class LocalAddressTest : public LinkTest {
protected:
    // This method hides the list type of the same name inside the class, which is why the type is
    // written with a leading :: here and in the tests.
    void Adapters(const ::Adapters& list) {
        // The list is captured by value, so the hook does not depend on the caller's list staying
        // alive.
        gfnAdapterAddresses = [list] { return list; };
    }
    void Ini(const QString& key, const QString& value) {
        ini::WriteValue(host->programIni, "Communications", key, value);
    }
    // The default tells a key that is absent from one that was written empty, as a cancelled
    // choice does.
    QString IniValue(const QString& key) { return ini::ReadValue(host->programIni, "Communications", key, "<none>"); }

    ScopedValue<std::function<::Adapters()>> adapters{gfnAdapterAddresses, {}};
};

const AdapterAddress kFirst{"10.0.0.5", "255.255.255.0"};
const AdapterAddress kSecond{"192.168.1.7", "255.255.240.0"};

} // namespace

TEST(LocalAddressChecks, AddressesMasksAndBroadcasts) {
    // Blanks around a part are accepted, as the last address shows.
    for (const char* valid : {"192.168.1.5", "0.0.0.0", "255.255.255.255", " 10. 1.2.3"})
        EXPECT_TRUE(IsValidIPAddress(valid)) << valid;
    for (const char* invalid : {"192.168.1", "256.1.1.1", "10.0.x.5", "", "1..2.3", "-1.0.0.0"})
        EXPECT_FALSE(IsValidIPAddress(invalid)) << invalid;
    for (const char* valid : {"255.255.255.0", "255.255.240.0", "0.0.0.0", "255.0.0.0"})
        EXPECT_TRUE(IsValidSubnetMask(valid)) << valid;
    // The one bits of a mask must run without a gap from the left: 240 is 11110000 and passes, 253
    // is 11111101 and fails, and so does a 255 after a 0.
    for (const char* invalid : {"255.0.255.0", "255.255.253.0", "255.255.x.0", "", "255.255.255"})
        EXPECT_FALSE(IsValidSubnetMask(invalid)) << invalid;
    EXPECT_EQ(GetBroadcastAddress("192.168.1.5", "255.255.255.0"), "192.168.1.255");
    // The bits outside the mask are set to one: 240 leaves the low four bits of the third part, so
    // 2 becomes 15, and the last part becomes 255.
    EXPECT_EQ(GetBroadcastAddress("10.1.2.3", "255.255.240.0"), "10.1.15.255");
    // A malformed address throws instead of giving a result, be it a missing part or one above
    // 255.
    EXPECT_THROW(GetBroadcastAddress("10.1.2", "255.255.240.0"), StrovelError);
    EXPECT_THROW(GetBroadcastAddress("10.1.2.300", "255.255.240.0"), StrovelError);
}

TEST_F(LocalAddressTest, OnlyTheFirstTenAddressesAreOffered) {
    ::Adapters many;
    for (int i = 1; i <= 12; ++i)
        many.append({QStringLiteral("10.0.0.%1").arg(i), "255.255.255.0"});
    Adapters(many);
    ::Adapters list;
    EXPECT_EQ(LocalIpAddresses(list), 10);
    EXPECT_EQ(list.back().address, "10.0.0.10");
}

TEST_F(LocalAddressTest, ChoiceOfTheLocalAddress) {
    struct Row {
        const char* what;
        ::Adapters adapters;
        const char* localIP;
        const char* mask;
        std::vector<const char*> boxes;   // message dialogs, in order
        std::vector<const char*> answers; // input box answers ("" cancels)
        const char* chosen;
        const char* chosenMask;
    };
    // With one adapter its address is taken without an input box. With two, the answer is a number
    // counted from 1: 3 and 0 are asked again and 2 takes the second adapter. A saved address with
    // an empty mask is not kept, so the choice is made afresh.
    const Row rows[] = {
        {"one adapter",
         {kFirst},
         "",
         "",
         {"Using IP address 10.0.0.5\r\nWith subnet mask 255.255.255.0"},
         {},
         "10.0.0.5",
         "255.255.255.0"},
        {"kept when registered", {kFirst}, "10.0.0.5", "255.255.255.0", {}, {}, "10.0.0.5", "255.255.255.0"},
        {"registered, mask empty",
         {kFirst, kSecond},
         "10.0.0.5",
         "",
         {"Using IP address 192.168.1.7"},
         {"2"},
         "192.168.1.7",
         "255.255.240.0"},
        {"3 of two asked again",
         {kFirst, kSecond},
         "",
         "",
         {"Using IP address 192.168.1.7"},
         {"3", "0", "2"},
         "192.168.1.7",
         "255.255.240.0"},
        {"cancel disables", {kFirst, kSecond}, "", "", {"No valid IP address selected"}, {""}, "", ""},
        {"no adapter",
         {},
         "",
         "",
         {"No IP addresses are registered to your computer, network support is disabled."},
         {},
         "",
         ""},
        {"unregistered",
         {kFirst},
         "10.9.9.9",
         "255.255.255.0",
         {"(10.9.9.9) is not an IP address registered to your computer.", "Using IP address 10.0.0.5"},
         {},
         "10.0.0.5",
         "255.255.255.0"},
        {"malformed",
         {kFirst},
         "10.0.x.5",
         "255.255.255.0",
         {"(10.0.x.5) is not an IP address registered", "Using IP address 10.0.0.5"},
         {},
         "10.0.0.5",
         "255.255.255.0"},
        {"loopback counts as registered", {}, "127.0.0.1", "255.0.0.0", {}, {}, "127.0.0.1", "255.0.0.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Adapters(row.adapters);
        // Both keys are written for every row, since getLocalIP stores its result there and the
        // next row would otherwise start from it.
        Ini("LocalIP", row.localIP);
        Ini("SubnetMask", row.mask);
        size_t box = 0;
        // An unregistered address is told before the choice; the choice's input boxes come next.
        if (QString(row.what) == "unregistered" || QString(row.what) == "malformed")
            prompts.answerMsgDialog("OK", row.boxes[box++]);
        // The input boxes come before the message that tells the outcome, so their answers are
        // scripted ahead of the remaining boxes.
        for (const char* answer : row.answers)
            prompts.answerInput(answer);
        for (; box < row.boxes.size(); ++box)
            prompts.answerMsgDialog("OK", row.boxes[box]);
        getLocalIP();
        EXPECT_EQ(gsLocalIP, row.chosen);
        EXPECT_EQ(gsSubnetMask, row.chosenMask);
        // The outcome has to be the same in the globals and in the file; a cancelled choice leaves
        // both empty.
        EXPECT_EQ(IniValue("LocalIP"), row.chosen);
        EXPECT_EQ(IniValue("SubnetMask"), row.chosenMask);
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
}

TEST_F(LocalAddressTest, NetworkingEnabledOnceBySetting) {
    struct Row {
        const char* setting; // nullptr: absent
        ::Adapters adapters;
        int answer; // 0: not asked
        bool enabled;
        const char* written;
    };
    // Only "true", in whatever case, enables networking; "yes" counts as off, and both texts stay
    // in the file as written. An empty setting leads to the question if there is an adapter and to
    // "False" if there is none. The answer is stored as "True" or "False".
    const Row rows[] = {
        {"tRuE", {kFirst}, 0, true, "tRuE"},  {"FALSE", {kFirst}, 0, false, "FALSE"},
        {"yes", {kFirst}, 0, false, "yes"},   {"", {}, 0, false, "False"},
        {"", {kFirst}, vbNo, false, "False"}, {"", {kFirst}, vbYes, true, "True"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setting);
        Adapters(row.adapters);
        Ini("NetEnabled", row.setting);
        // Emptied so that a Yes has to go on to choose an address, which brings the second box
        // scripted below.
        Ini("LocalIP", "");
        if (row.answer)
            prompts.answerMsgDialog(row.answer == vbYes ? "Yes" : "No",
                                    "Do you want to enable network communications to any network capable");
        if (row.answer == vbYes) prompts.answerMsgDialog("OK", "Using IP address 10.0.0.5");
        EXPECT_EQ(CheckIfNetEnabled(), row.enabled);
        EXPECT_EQ(IniValue("NetEnabled"), row.written);
        EXPECT_EQ(prompts.unanswered(), 0u);
    }
}
