#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace strovel {

// Set by the start-up.
inline QString gsAppDataPath; // the folder of the log and the lock file
inline QString gsCommandLine; // the command line after the program's name
inline const QString gsQuote = QStringLiteral("\"");
inline QString gsReportsDir;      // report folder, ending in "/" unless empty
inline int16_t giFrameWidth = 0;  // window border width in twips
inline int16_t giTitleHeight = 0; // window caption height in twips
// The user's warning switches (user INI).
inline bool gbNoAudioWarnings = false;
inline bool gbNoAFrameWarnings = false;
inline bool gbShowAbortCaptureWarnings = true;

// The program ends: a start-up end, the end of the shut-down, or a signal. Nothing runs after it.
struct ProgramEnded {
    int code;
};
// Ends the process with the code. Tests install their own, which records the code; EndProgram then
// throws ProgramEnded so that no further step runs.
inline std::function<void(int code)> gfnEndProgram;
[[noreturn]] void EndProgram(int code);
// The log's last line: the program's name and version, then " Normal End" (" Dev Mode End" in
// development mode).
QString ProgramEndLine();
// The session ends before the main window is loaded: the databases close, the end line is
// logged and the program ends with 0, as the main window's shut-down would end it.
[[noreturn]] void EndBeforeMainWindow();

// The program's start: settings, log, databases, login, main window, device link, first broadcast.
// Returns once the program runs on the main window's events.
void Main();

// Parts of the start that the start-up runs in order (exposed for the start's tests).
// The application-data folder for a system version text and the common application-data folder.
QString ChooseAppDataFolder(const QString& windowsVersion, const QString& commonAppData, const QString& programFolder);

} // namespace strovel
