#include "foundation/frmmsgdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "foundation/formposition.h"
#include "foundation/msgdialog.h"
#include "platform/paths.h"

namespace strovel {

frmMsgDialog::frmMsgDialog(const QString& message, int flags, const QString& caption,
                           std::function<int(int)> labelHeightAt)
    : message_(message), caption_(caption) {
    if (!labelHeightAt)
        labelHeightAt = [message](int width) { return MeasureLabel(message, width); };
    layout_ = LayoutMsgDialog(flags, labelHeightAt);
    tag_ = QString::number(layout_.defaultButton);
}

int frmMsgDialog::MeasureLabel(const QString& message, int widthTwips) {
    const int widthPx = std::max(1, int(widthTwips / TwipsPerPixelX()));
    const QFontMetrics metrics(QApplication::font());
    const QRect box = metrics.boundingRect(QRect(0, 0, widthPx, 1 << 20), Qt::TextWordWrap, message);
    return int(box.height() * TwipsPerPixelY());
}

int frmMsgDialog::defaultButton() const {
    return layout_.defaultButton <= layout_.captions.size() ? layout_.defaultButton : 0;
}

void frmMsgDialog::setDontShowAgain(bool ticked) {
    if (layout_.checkBox)
        checked_ = ticked;
}

void frmMsgDialog::btn_Click(int index) {
    if (index >= 1 && index <= layout_.captions.size())
        tag_ = QString::number(index);
}

void frmMsgDialog::pressEnter() {
    if (defaultButton() > 0)
        btn_Click(defaultButton());
}

int frmMsgDialog::result() const {
    const int index = tag_.isEmpty() ? 1 : tag_.toInt();
    const int code = index >= 1 && index <= layout_.captions.size() ? MsgButtonCode(layout_.captions[index - 1]) : 0;
    return code + (checked_ ? giMSG_DONT_SHOW_AGAIN : 0);
}

namespace {

// The dialog on screen: Escape and the close command do nothing, as the window has no close box.
class MsgDialogView : public QDialog {
public:
    using QDialog::QDialog;
    void reject() override {}
};

QStyle::StandardPixmap IconPixmap(int icon) {
    switch (icon) {
    case 16:
        return QStyle::SP_MessageBoxCritical;
    case 32:
        return QStyle::SP_MessageBoxQuestion;
    case 48:
        return QStyle::SP_MessageBoxWarning;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

int frmMsgDialog::execOnScreen() {
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    auto px = [](int twips, double per) { return int(twips / per + 0.5); };
    MsgDialogView view(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    view.setObjectName(QStringLiteral("frmMsgDialog"));
    view.setWindowTitle(caption_);
    view.setModal(true);
    view.setFixedSize(px(layout_.width, tx), px(layout_.height - (kMsgDialogLoadedHeight - 2025), ty));

    auto* label = new QLabel(message_, &view);
    label->setObjectName(QStringLiteral("lblMessage"));
    label->setWordWrap(true);
    label->setLayoutDirection(layout_.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    label->setGeometry(px(layout_.labelLeft, tx), px(layout_.labelTop, ty), px(layout_.labelWidth, tx),
                       px(layout_.labelHeight, ty));
    if (layout_.icon) {
        auto* icon = new QLabel(&view);
        icon->setPixmap(view.style()->standardIcon(IconPixmap(layout_.icon)).pixmap(32, 32));
        icon->setGeometry(px(240, tx), px(240, ty), 36, 37);
    }
    if (layout_.checkBox) {
        auto* check = new QCheckBox(QStringLiteral("Don't show this message again"), &view);
        check->setObjectName(QStringLiteral("chkLastTime"));
        check->setGeometry(px(450, tx), px(layout_.checkTop, ty), px(3810, tx), px(210, ty) + 6);
        QObject::connect(check, &QCheckBox::toggled, [this](bool on) { setDontShowAgain(on); });
    }
    for (int i = 0; i < layout_.captions.size(); ++i) {
        auto* button = new QPushButton(layout_.captions[i], &view);
        button->setObjectName(QStringLiteral("btn_%1").arg(i + 1));
        button->setGeometry(px(layout_.buttonLeft[size_t(i)], tx), px(layout_.buttonTop, ty),
                            px(kMsgButtonWidth, tx), px(kMsgButtonHeight, ty));
        button->setAutoDefault(false);
        button->setDefault(defaultButton() == i + 1);
        if (defaultButton() == i + 1)
            button->setFocus();
        QObject::connect(button, &QPushButton::clicked, &view, [this, &view, i] {
            btn_Click(i + 1);
            view.accept();
        });
    }
    if (!view.parentWidget()) {
        const QRect screen = ScreenTwips();
        const QPoint at = CenteredTopLeft(layout_.width, layout_.height, std::nullopt, screen);
        view.move(px(at.x(), tx), px(at.y(), ty));
    }
    view.exec();
    return result();
}

} // namespace strovel
