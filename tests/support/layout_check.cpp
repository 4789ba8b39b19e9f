/*
 * Shows a form in a live window and measures its widgets for layout faults. ShownForm builds the
 * view, shows it and runs the event loop a fixed number of rounds; LayoutProblems reads the
 * geometry as it stands, so the window must be shown and settled first. It gathers the visible
 * widgets into one list, and the checks of position, overlap, captions and cut text work from that
 * list. Faults come back as text lines, so an empty list means none was found.
 */
#include "support/layout_check.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <map>

namespace strovel::test {

namespace {

using controls::Control;
using controls::Kind;

QString Name(const Control& c) {
    return c.objectName();
}

QString Rect(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// No word-wrap flag is given, so only line breaks in the text start new lines. A two-line heading
// measures as wide as its longer line and two lines high.
QSize TextSize(const QFontMetrics& metrics, const QString& text) {
    return metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text).size();
}

// A frame's title: where no control may sit.
QRect TitleRect(const QGroupBox* group) {
    if (group->title().isEmpty()) return QRect();
    // QGroupBox keeps its own initStyleOption protected, so the option is filled by hand. The
    // result is in the group's coordinates, like the geometry of its children.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    return group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
}

// Why a control's text does not fit it, or an empty text.
QString CutText(QWidget* w) {
    const QFontMetrics metrics(w->font());
    const QRect inner = w->contentsRect();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString text = label->text();
        // Only labels set to Qt::PlainText are measured. Any other format, QLabel's default
        // AutoText included, is skipped, as it may hold markup.
        if (text.trimmed().isEmpty() || label->textFormat() != Qt::PlainText) return QString();
        const int margin = 2 * label->margin() + std::max(label->indent(), 0);
        // A wrapped label has no single needed width, so it is judged by the height its text takes
        // at the present width.
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                return QStringLiteral("\"%1\" needs %2 px of height, has %3")
                    .arg(text)
                    .arg(label->heightForWidth(label->width()))
                    .arg(label->height());
            return QString();
        }
        const QSize need = TextSize(metrics, text);
        // One pixel of the line's leading may go.
        if (need.width() + margin > inner.width() || need.height() > inner.height() + 1)
            return QStringLiteral("\"%1\" needs %2x%3 px, has %4x%5")
                .arg(text)
                .arg(need.width() + margin)
                .arg(need.height())
                .arg(inner.width())
                .arg(inner.height());
        return QString();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QString text = controls::PlainCaption(button->text());
        if (text.trimmed().isEmpty()) return QString();
        QSize need = TextSize(metrics, text);
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            need = QSize(button->sizeHint().width(), need.height());
        } else if (qobject_cast<QPushButton*>(w)) {
            // Room for the frame on both sides plus 4 px, and 2 px of height. With a frame width
            // of 2, a 50x13 text needs 58x15; a button 14 px high still passes, since the test
            // below lets one pixel go.
            const int margin = 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) + 4;
            need += QSize(margin, 2);
        } else {
            return QString();
        }
        if (need.width() > w->width() || need.height() > w->height() + 1)
            return QStringLiteral("\"%1\" needs %2x%3 px, has %4x%5")
                .arg(text)
                .arg(need.width())
                .arg(need.height())
                .arg(w->width())
                .arg(w->height());
        return QString();
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        const QRect title = TitleRect(group);
        const int need = metrics.horizontalAdvance(controls::PlainCaption(group->title())) + 16;
        if (!title.isNull() && need > w->width())
            return QStringLiteral("title \"%1\" needs %2 px, has %3").arg(group->title()).arg(need).arg(w->width());
        return QString();
    }
    if (auto* table = qobject_cast<QTableView*>(w)) {
        const QHeaderView* header = table->horizontalHeader();
        if (!header->isVisible()) return QString();
        const QFontMetrics headerMetrics(header->font());
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        QStringList cut;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i) || header->sectionSize(i) == 0) continue;
            const QString text = table->model()->headerData(i, Qt::Horizontal).toString();
            const QSize need = TextSize(headerMetrics, text);
            // A heading with a line break can be narrow enough and still too high for the header,
            // so both directions count.
            if (need.width() + margin > header->sectionSize(i) || need.height() > header->height())
                cut << QStringLiteral("column %1 \"%2\" needs %3 px, has %4")
                           .arg(i)
                           .arg(QString(text).replace('\n', ' '))
                           .arg(need.width() + margin)
                           .arg(header->sectionSize(i));
        }
        return cut.join("; ");
    }
    return QString();
}

// Control and widget are borrowed from the form and the window, which must outlive the list.
// Window coordinates let HasCaption compare widgets of different parents.
struct Shown {
    const Control* control;
    QWidget* widget;
    QRect rect; // in the window's coordinates
};

bool IsInput(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w);
}

// A box's caption: its own text, a label on its line to its left or a column heading above it in the
// same frame, or the title of a frame that holds no other box.
bool HasCaption(const Shown& box, const std::vector<Shown>& shown) {
    if (auto* button = qobject_cast<const QAbstractButton*>(box.widget); button && !button->text().trimmed().isEmpty())
        return true;
    // Only a frame that is the direct parent counts. Otherwise group is null, and neither a
    // heading above nor a title can serve.
    auto* group = qobject_cast<QGroupBox*>(box.widget->parentWidget());
    for (const Shown& other : shown) {
        auto* label = qobject_cast<QLabel*>(other.widget);
        if (!label || label->text().trimmed().isEmpty()) continue;
        // The centre of the box must lie between the label's top and 4 px below its last row. A
        // label at y 10 that is 16 px high ends at row 25, so centres from 10 to 29 are on its
        // line.
        const bool sameLine =
            other.rect.top() <= box.rect.center().y() && box.rect.center().y() <= other.rect.bottom() + 4;
        if (sameLine && other.rect.right() <= box.rect.left() && box.rect.left() - other.rect.right() < 400)
            return true;
        const bool above = other.rect.bottom() <= box.rect.top() && other.rect.left() < box.rect.right() &&
                           box.rect.left() < other.rect.right();
        if (above && group && label->parentWidget() == group) return true;
    }
    // The count includes the box itself, as LayoutProblems asks only about inputs, so 1 means it
    // is alone in the frame. With two boxes the title would not tell which one it names.
    if (group && !group->title().trimmed().isEmpty()) {
        int inputs = 0;
        for (const Shown& other : shown)
            inputs += IsInput(other.widget) && other.widget->parentWidget() == group;
        return inputs == 1;
    }
    return false;
}

} // namespace

ShownForm::ShownForm(controls::Form& form) {
    const bool child = form.formKind() == controls::FormKind::MdiChild || form.formKind() == controls::FormKind::MdiParent;
    view_ = std::make_unique<controls::FormView>(form, !child);
    view_->widget()->show();
    Settle();
}

ShownForm::~ShownForm() = default;

void ShownForm::Settle() {
    // Nested layouts settle over several posted requests, one level at a time.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

QStringList LayoutProblems(const controls::Form& form, QWidget* window, const std::vector<LayoutException>& exceptions) {
    QStringList problems;
    // For a pair of controls either name matches. The Screen rule is asked with an empty name, so
    // an exception to it takes effect only when its control is left empty.
    const auto excepted = [&](LayoutRule rule, const QString& a, const QString& b = QString()) {
        for (const LayoutException& e : exceptions)
            if (e.rule == rule && (e.control == a || (!b.isEmpty() && e.control == b))) return true;
        return false;
    };
    const auto report = [&](const QString& rule, const QString& text) {
        problems << QStringLiteral("%1: %2: %3").arg(form.Name(), rule, text);
    };

    if (!excepted(LayoutRule::Screen, QString())) {
        // A maximised window is the screen's, title bar included.
        const QSize size = window->size() + QSize(0, window->isMaximized() ? 0 : kTitleBarHeight);
        // A window that is not maximised just fits at 1280x770, which the title bar makes
        // 1280x800; at 1280x771 it is reported.
        if (size.width() > kScreenWidth || size.height() > kScreenHeight)
            report("screen", QStringLiteral("the window is %1x%2 px with its title bar, the screen %3x%4")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(kScreenWidth)
                                 .arg(kScreenHeight));
    }

    std::vector<Shown> shown;
    for (const Control* c : form.Controls()) {
        if (c->kind() == Kind::Line || c->kind() == Kind::Menu) continue;
        auto* w = window->findChild<QWidget*>(Name(*c));
        // isVisible() is also false while a parent is hidden, so controls on a hidden page drop
        // out of the later checks, and a window not yet shown would leave the list empty.
        if (!w || !w->isVisible()) continue;
        shown.push_back({c, w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    }

    // The map keeps pointers into shown, so shown must not grow from here on.
    std::map<QWidget*, std::vector<const Shown*>> siblings;
    for (const Shown& s : shown) {
        const QString name = Name(*s.control);
        QWidget* parent = s.widget->parentWidget();
        siblings[parent].push_back(&s);
        // The control is already recorded among its siblings, so an exception to Inside still
        // leaves it in the overlap check.
        if (excepted(LayoutRule::Inside, name)) continue;
        const QRect inWindow(s.widget->mapTo(window, QPoint(0, 0)), s.widget->size());
        // A control that leaves the window is reported for that and not for its container as well.
        // geometry() is in the parent's coordinates, hence the comparison with parent->rect().
        if (!window->rect().contains(inWindow))
            report("inside", QStringLiteral("%1 (%2) reaches out of the window (%3)")
                                 .arg(name, Rect(inWindow), Rect(window->rect())));
        else if (parent != window && !parent->rect().contains(s.widget->geometry()))
            report("inside", QStringLiteral("%1 (%2) reaches out of its container %3 (%4)")
                                 .arg(name, Rect(s.widget->geometry()), parent->objectName(), Rect(parent->rect())));
        if (auto* group = qobject_cast<QGroupBox*>(parent)) {
            const QRect title = TitleRect(group);
            if (title.intersects(s.widget->geometry()))
                report("inside", QStringLiteral("%1 (%2) covers the title of %3 (%4)")
                                     .arg(name, Rect(s.widget->geometry()), group->objectName(), Rect(title)));
        }
    }

    // Each pair is visited once. The map is ordered by widget address, so the order of faults
    // between containers can differ from run to run.
    for (auto& [parent, group] : siblings)
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t k = i + 1; k < group.size(); ++k) {
                const QString a = Name(*group[i]->control);
                const QString b = Name(*group[k]->control);
                const QRect both = group[i]->widget->geometry().intersected(group[k]->widget->geometry());
                // A shared strip one pixel wide or high is allowed. A control over columns 10 to
                // 59 may meet one that starts at 59; one that starts at 58 shares two columns and
                // is reported if they share two rows as well.
                if (both.width() > 1 && both.height() > 1 && !excepted(LayoutRule::Overlap, a, b))
                    report("overlap", QStringLiteral("%1 (%2) overlaps %3 (%4)")
                                          .arg(a, Rect(group[i]->widget->geometry()), b,
                                               Rect(group[k]->widget->geometry())));
            }

    for (const Shown& s : shown)
        if (IsInput(s.widget) && !excepted(LayoutRule::Caption, Name(*s.control)) && !HasCaption(s, shown))
            report("caption", Name(*s.control) + " has no caption");

    for (const Shown& s : shown) {
        const QString name = Name(*s.control);
        if (excepted(LayoutRule::Cut, name)) continue;
        const QString cut = CutText(s.widget);
        if (!cut.isEmpty()) report("cut", name + " " + cut);
    }
    return problems;
}

} // namespace strovel::test
