/*
 * Checks the date typed into a text box, rewriting it in place or refusing it with a message.
 */
#include "foundation/date_box.h"

#include "foundation/msgdialog.h"
#include "foundation/skip_on_error.h"
#include "foundation/textutil.h"
#include "platform/prompts.h"

namespace strovel {

QString NotADateMessage(const QString& typed) {
    return QLatin1Char('"') + typed + QStringLiteral("\" is not a valid date.\nPlease enter dates as ") +
           ShortDatePattern() + QLatin1Char('.');
}

bool DateBoxTaken(controls::TextBox& box) {
    if (box.Text().trimmed().isEmpty()) return true;
    QString rewritten;
    if (ParseDateEntry(box.Text(), rewritten)) {
        // An empty result means there is nothing to rewrite, so the typed text must stay instead
        // of being blanked.
        if (!rewritten.isEmpty()) box.SetText(rewritten);
        return true;
    }
    MsgDialog(NotADateMessage(box.Text()), vbExclamation, QStringLiteral("Data Validation Error"));
    SkipOnError([&] { box.SetFocus(); });
    return false;
}

} // namespace strovel
