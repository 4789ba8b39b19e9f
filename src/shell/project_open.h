#pragma once

#include <QString>
#include <functional>

namespace strovel {

// The program's pseudo-random numbers r (0 <= r < 1) that new project tags are drawn from; unset,
// the system generator. Tests install their own.
inline std::function<double()> gfnProjectRandom;

// A project tag from r: the last four characters of "0000" and the upper-case hexadecimal form of
// r x 65536 rounded half to even (65536 gives "0000").
QString ProjectTag(double r);
// The tag of a new project's event: the project tag and four hexadecimal digits of its [Event ID].
QString EventTag(const QString& projectTag, int32_t eventId);

// Opens gsProjectFile as the open project: exclusively unless program INI [General]
// OpenProjectExclusive is exactly "False"; refuses a project of the other video resolution; settles
// the tag and the owner (written back); for a new project (gbNewProject) stamps its events; then
// switches the main window to the project, shows the project information (new project) and the
// configuration, opens the desktop's windows and fills character windows 21 and 22. A failed open
// reports why and leaves gsProjectFile "" and gdbProject closed.
void OpenProjectFile();

} // namespace strovel
