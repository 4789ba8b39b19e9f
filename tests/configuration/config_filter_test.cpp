/*
 * Checks how the editor takes a filter file path and when it shows the row for it. The first test
 * puts the decision about a dialog's answer through its cases without a form; the others drive the
 * browse button and the filter lists of a loaded editor. The full path is kept in the text box's
 * tag, while its text holds only a shortened form.
 */
#include "config_fixture.h"
#include "configuration/config_filter.h"
#include "foundation/textutil.h"
#include "platform/paths.h"

namespace strovel::test {

TEST(FilterFile, AnswersOfTheDialog) {
    const QString folder = "/opt/strovel/HDC/";
    // The slash counts too: this path has 100 characters, the longest that is taken, and the next
    // has 101.
    const QString fits = "/" + QString(99, 'a');
    const QString tooLong = "/" + QString(100, 'a');
    struct Case {
        QString start;
        bool inFolder;
        QString answer;
        FilterPathAnswer outcome;
    };
    // A blank answer, or the starting folder handed back, changes nothing. The same path handed
    // back is taken when the start was a file, as in the last case.
    const Case cases[] = {{folder, true, folder, FilterPathAnswer::Keep},
                          {folder, true, "  ", FilterPathAnswer::Keep},
                          {folder, true, fits, FilterPathAnswer::Take},
                          {folder, true, tooLong, FilterPathAnswer::TooLong},
                          {"/old.txt", false, "/old.txt", FilterPathAnswer::Take}};
    for (const Case& c : cases)
        EXPECT_EQ(FilterPathAnswerOf(c.start, c.inFolder, c.answer), c.outcome) << c.answer.size();
}

class FilterFileRules : public ConfigTest {};

TEST_F(FilterFileRules, BrowseKeepsAPathThatFitsAndRefusesALongerOne) {
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    f.txtFilterFile.SetTag(QString());
    f.txtFilterFile.SetText("Filter File");
    // Cancelled before any file was chosen: nothing changes.
    prompts.answerFile(QString());
    f.btnBrowseTarget.Click();
    EXPECT_EQ(f.txtFilterFile.Tag(), QString());
    EXPECT_EQ(f.txtFilterFile.Text(), "Filter File");
    ASSERT_FALSE(prompts.asked().empty());
    EXPECT_TRUE(prompts.asked().back().fileRequest.initialDir.endsWith("HDC"));
    // Folders enough to reach 100 characters with the file name.
    QString hundred = folders.programFile("HDC");
    while (hundred.size() < 90)
        hundred += "/folder";
    // 94 characters and the six of "/f.txt" make exactly 100, which is confirmed before the test
    // relies on it.
    hundred = hundred.left(94) + "/f.txt";
    ASSERT_EQ(hundred.size(), 100);
    // Seven characters after the 94 make 101, one over the limit, so this is the path that is
    // refused.
    const QString fits = hundred.left(94) + "/ff.txt";
    prompts.answerFile(hundred);
    f.btnBrowseTarget.Click();
    EXPECT_EQ(f.txtFilterFile.Tag(), hundred);
    EXPECT_EQ(f.txtFilterFile.Text(), ShortenPath(hundred, 55));
    EXPECT_LE(f.txtFilterFile.Text().size(), 55);
    prompts.answerFile(fits).answerMsgDialog("OK", "Filter File path is too long and can not be saved.");
    f.btnBrowseTarget.Click();
    // A refusal leaves the path stored before in place.
    EXPECT_EQ(f.txtFilterFile.Tag(), hundred);
}

TEST_F(FilterFileRules, FileRowFollowsCustomFilters) {
    gaHardwareID = {4096, 0x6800};
    frmConfigDetail& f = OpenLibraryEditor(kNtsc, false);
    auto rowShown = [&f] {
        return f.txtFilterFile.Visible() && f.lblFilterFile.Visible() && f.btnBrowseTarget.Visible();
    };
    f.cmbHorizFilter.UserSelect(f.cmbHorizFilter.FindItem("Custom"));
    EXPECT_TRUE(rowShown());
    f.cmbHorizFilter.UserSelect(f.cmbHorizFilter.FindItem("Default"));
    EXPECT_FALSE(rowShown());
    // Choosing in the vertical list does not update the row by itself; it appears once the form is
    // activated.
    f.cmbVertFilter.UserSelect(f.cmbVertFilter.FindItem("Custom"));
    EXPECT_FALSE(rowShown());
    f.Activate();
    EXPECT_TRUE(rowShown());
    // A choice in the horizontal list hides the row at once, although the vertical filter is still
    // "Custom".
    f.cmbHorizFilter.UserSelect(f.cmbHorizFilter.FindItem("Sharp"));
    EXPECT_FALSE(rowShown());
}

} // namespace strovel::test
