#include "capture_fixture.h"

#include "foundation/formsopen.h"
#include "production/frmcdl.h"
#include "support/cdl_server.h"

namespace strovel::test {
namespace {

// With the colour-decision window open, each event start asks the server for the take's colour
// decision and the event keeps the window's texts (an empty one as its neutral value).
TEST_F(CaptureTest, ColourDecisionWindowAskedAtEachStartAndStoredWithTheEvent) {
    CDLServer server;
    ASSERT_TRUE(server.open());
    CurrentCDL& cdl = frmCDL();
    const char* texts[] = {"1.1", "1.2", "1.3", "-0.1", "", "0.1", "1", "1", "1", ""};
    for (int i = 1; i <= 10; ++i)
        cdl.txtField(i).SetText(texts[i - 1]);
    cdl.btnGet.SetEnabled(true);
    gaFormOpen[kFormCDL] = true;
    dao::Recordset rs = storeLockEntryToLockExit();
    gaFormOpen[kFormCDL] = false;
    EXPECT_EQ(server.requests(), QStringList{"GET"});
    ASSERT_FALSE(rs.Eof());
    QStringList stored;
    for (int i = 1; i <= 10; ++i)
        stored << rs[QLatin1String(kCDLFieldNames[size_t(i)])].toString();
    EXPECT_EQ(stored.join(' '), "1.1 1.2 1.3 -0.1 0.0 0.1 1 1 1 1.0");
}

} // namespace
} // namespace strovel::test
