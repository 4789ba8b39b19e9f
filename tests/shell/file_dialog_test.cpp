/*
 * Runs InputFilename over a table of paths, filters and open or save modes, and compares the
 * request it hands to the file dialog with the expected one. ScriptedPrompts stands in for the
 * dialog, recording the request and supplying the answer.
 */
#include <gtest/gtest.h>

#include "shell/file_dialog.h"
#include "shell/project_state.h"
#include "support/scripted_prompts.h"

using namespace strovel;
using test::ScriptedPrompts;

namespace {

// The first three fields are the input, with filter a short word mapped to the real filter string
// in the loop; the rest is the expected request.
struct DialogCase {
    const char* path;
    const char* filter;
    bool save;
    const char* title;
    const char* folder;
    const char* fileName;
    int flags;
};

const QString kOther = QStringLiteral("Text Files (*.txt)|*.txt");

} // namespace

TEST(InputFilename, StartsWhereThePathSaysWithTheKindsTitleAndDefaultName) {
    gsProjectDir = "/data/projects";
    // An empty path falls back to gsProjectDir. A path ending in a slash gives just the folder, so
    // saving still proposes the default name, while /d/old/Pilot.v2.tsn splits into /d/old and the
    // whole file name, inner dot included.
    const DialogCase cases[] = {
        {"", "project", true, "Select a name for the new Tessan Strovel File", "/data/projects", "New Project", 2062},
        {"", "daily", true, "Select a name for the new Tessan Strovel File", "/data/projects", "New Daily", 2062},
        {"", "other", true, "Select a name for the new Tessan Strovel File", "/data/projects", "Default", 2062},
        {"/d/rolls/", "daily", true, "Select a name for the new Tessan Strovel File", "/d/rolls", "New Daily", 2062},
        {"/d/old/Pilot.v2.tsn", "project", true, "Select a name for the new Tessan Strovel File", "/d/old",
         "Pilot.v2.tsn", 2062},
        {"", "project", false, "Select Tessan Strovel File", "/data/projects", "", 6148},
        {"/d/rolls/", "daily", false, "Select Tessan Strovel File", "/d/rolls", "", 6148},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.filter + (c.save ? " save" : " open"));
        const QString filter = QString(c.filter) == "project" ? kProjectFilter
                               : QString(c.filter) == "daily" ? kDailyFilter
                                                              : kOther;
        ScriptedPrompts prompts;
        // Two answers for two calls: a chosen file, then Cancel.
        prompts.answerFile("/chosen/file.tsn").answerFile("");
        EXPECT_EQ(InputFilename(c.path, "tsn", kProgramTitle, filter, c.save), "/chosen/file.tsn");
        // Cancel gives the path back unchanged.
        EXPECT_EQ(InputFilename(c.path, "tsn", kProgramTitle, filter, c.save), c.path);
        const FileDialogRequest& asked = prompts.asked().at(0).fileRequest;
        EXPECT_EQ(asked.title, c.title);
        EXPECT_EQ(asked.initialDir, c.folder);
        EXPECT_EQ(asked.fileName, c.fileName);
        EXPECT_EQ(asked.flags, c.flags);
        EXPECT_EQ(asked.filter, filter);
        EXPECT_EQ(asked.filterIndex, 1);
        // A default extension is passed for saving; opening leaves it empty.
        EXPECT_EQ(asked.defaultExt, c.save ? "tsn" : "");
    }
    gsProjectDir.clear();
}
