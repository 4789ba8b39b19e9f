#include "foundation/frmmsgdialog.h"

#include <QApplication>
#include <QFontMetrics>

#include "foundation/formposition.h"
#include "foundation/msgdialog.h"
#include "platform/controls/view.h"
#include "platform/paths.h"

#include <QWidget>
#include <algorithm>

namespace strovel {

namespace {

// The client area is the designed 2025 twips high; the layout's heights are outer heights.
constexpr int kTitleBarAndBorders = kMsgDialogLoadedHeight - kMsgDialogClientHeight;

} // namespace

frmMsgDialog::frmMsgDialog(const QString& message, int flags, const QString& caption,
                           std::function<int(int)> labelHeightAt)
    : Form(QStringLiteral("frmMsgDialog"), controls::FormKind::Dialog) {
    SetVisible(false);
    SetTag(QStringLiteral("0"));
    if (!labelHeightAt) labelHeightAt = [message](int width) { return MeasureLabel(message, width); };
    const QRect screen = ScreenTwips();
    layout_ = LayoutMsgDialog(flags, labelHeightAt, kMsgDialogLoadedHeight,
                              screen.isEmpty() ? kMsgDialogScreen : screen.size());
    const MsgDialogLayout& d = layout_;

    SetCaption(caption);
    SetMessageBox(true);
    lblMessage.SetWordWrap(true);
    // The message is data: its "&" shows as it stands.
    lblMessage.SetUseMnemonic(false);
    lblMessage.SetCaption(message);
    lblMessage.SetRightToLeft(d.rightToLeft);
    lblMessage.Move(d.labelLeft, d.labelTop, d.labelWidth, d.labelHeight);

    // The icon pictures of the four kinds, all at one place and hidden but the one asked for.
    struct Icon {
        controls::Label& label;
        int kind;
        const char* picture;
    } icons[] = {{CriticalIcon, 16, "dialog-error"},
                 {QuestionIcon, 32, "dialog-question"},
                 {ExclamationIcon, 48, "dialog-warning"},
                 {InformationIcon, 64, "dialog-information"}};
    for (Icon& icon : icons) {
        icon.label.SetPicture(QString::fromLatin1(icon.picture));
        icon.label.Move(kMsgIconLeft, kMsgIconTop, icon.kind == 16 || icon.kind == 64 ? 540 : 480,
                        icon.kind == 16 || icon.kind == 64 ? kMsgIconHeight : 480);
        icon.label.SetVisible(d.icon == icon.kind);
    }

    btn.ForEach([&](controls::CommandButton& button) {
        const int i = button.Index();
        const bool shown = i <= d.captions.size();
        button.SetCaption(shown ? d.captions[i - 1] : QStringLiteral("Button %1").arg(i));
        button.SetVisible(shown);
        button.SetEnabled(shown);
        if (shown)
            button.Move(d.buttonLeft[size_t(i - 1)], d.buttonTop - kTitleBarAndBorders, kMsgButtonWidth,
                        kMsgButtonHeight);
    });
    btn(4).SetCancel(true);
    btn(d.defaultButton).SetDefault(true);
    SetTag(QString::number(d.defaultButton));
    // The window opens with the focus on its default button, so that the focus frame shows what Enter presses.
    Load = [this] {
        if (controls::CommandButton* button = DefaultButton(); button && button->CanFocus()) button->SetFocus();
    };
    btn.On(&controls::CommandButton::Click, [this](int index) {
        SetTag(QString::number(index));
        Hide();
    });

    chkLastTime.SetCaption(QStringLiteral("Don't show this message again"));
    chkLastTime.Move(450, d.checkTop - kTitleBarAndBorders, 3810, 210);
    chkLastTime.SetVisible(d.checkBox);
    chkLastTime.SetEnabled(d.checkBox);

    SetWidth(d.width);
    SetHeight(d.height - kTitleBarAndBorders);
}

int frmMsgDialog::MeasureLabel(const QString& message, int widthTwips) {
    const int widthPx = std::max(1, int(widthTwips / TwipsPerPixelX()));
    const QFontMetrics metrics(QApplication::font());
    // Measured as shown: a carriage return alone breaks the line as CR LF does.
    const QString shown = QString(message).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    const QRect box = metrics.boundingRect(QRect(0, 0, widthPx, 1 << 20), Qt::TextWordWrap | Qt::TextExpandTabs, shown);
    return int(box.height() * TwipsPerPixelY());
}

int frmMsgDialog::result() const {
    const int index = Tag().isEmpty() ? 1 : Tag().toInt();
    const int code = btn.Exists(index) ? MsgButtonCode(btn(index).Caption()) : 0;
    return code + (chkLastTime.Value() == controls::vbChecked ? giMSG_DONT_SHOW_AGAIN : 0);
}

int frmMsgDialog::execOnScreen() {
    // Over the window the operator works in (a wizard, a dialog or the main window), else centred on the
    // screen; kept on the screen.
    QWidget* active = WindowSpokenOver();
    if (active && active->isVisible()) {
        const QRect frame = active->frameGeometry();
        const QRect over(controls::PixelsToTwipsX(frame.x()), controls::PixelsToTwipsY(frame.y()),
                         controls::PixelsToTwipsX(frame.width()), controls::PixelsToTwipsY(frame.height()));
        const QRect screen = ScreenTwips();
        QPoint at = CenteredTopLeft(Width(), Height(), over, screen);
        if (!screen.isEmpty()) {
            at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() - Width())));
            at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() - Height())));
        }
        Move(at.x(), at.y());
    } else {
        CenterForm(*this);
    }
    Show(controls::vbModal, MainWindowForm());
    return result();
}

} // namespace strovel
