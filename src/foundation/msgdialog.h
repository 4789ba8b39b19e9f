#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

namespace strovel {

// The flag that shows "Don't show this message again", and the bit added to the result when
// the user ticked it.
inline constexpr int giMSG_DONT_SHOW_AGAIN = 128;

// True while a message dialog is showing: the re-entry guard.
inline bool gbMsgDialogActive = false;

// The program's message dialog: the system message box's flags (buttons, icon, default button)
// and result codes (1 OK … 7 No), plus giMSG_DONT_SHOW_AGAIN. Without a title the executable's
// name is the caption. Returns 0 without showing anything while another message dialog shows
// (the message then goes to the log as an M line) or when the dialog fails. The help file and
// context are accepted and not used.
int16_t MsgDialog(const QVariant& prompt, int flags = 0, const QString& title = QString(),
                  const QString& helpFile = QString(), int helpContext = 0);

} // namespace strovel
