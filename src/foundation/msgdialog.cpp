#include "foundation/msgdialog.h"

#include <QApplication>

#include "foundation/aboutinfo.h"
#include "foundation/errors.h"
#include "foundation/frmmsgdialog.h"
#include "foundation/logging.h"
#include "platform/controls/typed_keys.h"
#include "platform/prompts.h"
#include "platform/pump.h"
#include "platform/vb.h"

namespace strovel {

namespace {

QString PromptText(const QVariant& prompt) {
    switch (prompt.typeId()) {
    case QMetaType::Bool:
        return prompt.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return vb::NumberText(prompt.toDouble());
    default:
        return prompt.toString();
    }
}

} // namespace

int16_t MsgDialog(const QVariant& prompt, int flags, const QString& title, const QString&, int) {
    const QString text = PromptText(prompt);
    if (gbMsgDialogActive) {
        // Another message is showing: this one is not shown, but it is not lost either.
        QString line = QStringLiteral("Message not shown (another message open): ") + title + QStringLiteral(": ") + text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        LogMessage(QStringLiteral("frmMsgDialog"), QString(), line.replace(QLatin1Char('\r'), QLatin1Char(' ')));
        return 0;
    }
    gbMsgDialogActive = true;
    int16_t result = 0;
    // Keys typed from now on belong to the message, also those that the events let run here would take.
    const controls::WindowAsked asked;
    try {
        // Loading the window ends a busy pointer the caller may have set and lets pending events run.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        PumpEvents();
        frmMsgDialog dialog(text, flags, title.isEmpty() ? ExecutableName() : title);
        Prompts().showModal(dialog);
        result = int16_t(dialog.result());
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("Error loading MsgDialog form"), QString(), QString(), QString(), e);
        result = 0;
    }
    gbMsgDialogActive = false;
    return result;
}

} // namespace strovel
