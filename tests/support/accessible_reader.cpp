#include "support/accessible_reader.h"

#include "support/freed_memory.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace strovel::test {

namespace {

// What a screen reader asks of one object; returns the cells and headers among its children read.
qint64 ReadObject(QAccessibleInterface* object, int depth) {
    if (!object || !object->isValid() || depth > 3) return 0;
    QString heard;
    for (const QAccessible::Text t :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help, QAccessible::Accelerator})
        heard += object->text(t);
    (void)object->role();
    (void)object->state();
    (void)object->rect();
    if (QAccessibleTextInterface* text = object->textInterface()) {
        heard += text->text(0, text->characterCount());
        (void)text->cursorPosition();
    }
    if (QAccessibleValueInterface* value = object->valueInterface()) heard += value->currentValue().toString();
    qint64 cells = 0;
    if (QAccessibleTableInterface* table = object->tableInterface()) {
        // The first rows, as a reader announces a table: every cell with its headers.
        const int rows = std::min(table->rowCount(), 20);
        // A list shows its model's first column alone.
        const bool list = object->object() && object->object()->inherits("QListView");
        const int columns = list ? std::min(table->columnCount(), 1) : std::min(table->columnCount(), 60);
        for (int c = 0; c < columns; ++c)
            heard += table->columnDescription(c);
        for (int r = 0; r < rows; ++r) {
            heard += table->rowDescription(r);
            for (int c = 0; c < columns; ++c) {
                QAccessibleInterface* cell = table->cellAt(r, c);
                if (!cell) continue;
                heard += cell->text(QAccessible::Name);
                if (QAccessibleTableCellInterface* at = cell->tableCellInterface())
                    for (QAccessibleInterface* header : at->columnHeaderCells() + at->rowHeaderCells())
                        if (header) heard += header->text(QAccessible::Name);
                ++cells;
            }
        }
    }
    // The children that are no widgets of their own (cells, headers, a menu's items): widgets are read by the walk.
    const int children = std::min(object->childCount(), 200);
    for (int i = 0; i < children; ++i) {
        QAccessibleInterface* child = object->child(i);
        if (child && !(child->object() && child->object()->isWidgetType())) cells += 1 + ReadObject(child, depth + 1);
    }
    return cells;
}

} // namespace

AccessibleReader::AccessibleReader(int intervalMs) : wasActive_(QAccessible::isActive()) {
    QAccessible::setActive(true);
    connect(&timer_, &QTimer::timeout, this, &AccessibleReader::ReadAll);
    timer_.start(intervalMs);
}

AccessibleReader::~AccessibleReader() {
    QAccessible::setActive(wasActive_);
}

void AccessibleReader::ReadAll() {
    if (reading_) return;
    reading_ = true;
    ++walks_;
    QString reading = QStringLiteral("the application");
    try {
        // The application first, as a bridge begins, then every widget Qt holds.
        cells_ += ReadObject(QAccessible::queryAccessibleInterface(qApp), 0);
        QList<QPointer<QWidget>> widgets;
        for (QWidget* w : QApplication::allWidgets()) widgets.append(w);
        // A widget deleted by what an earlier one's reading did is not read.
        for (const QPointer<QWidget>& w : widgets) {
            if (!w) continue;
            reading = w->window()->objectName() + "/" + w->objectName() + " (" + w->metaObject()->className() + ")";
            cells_ += ReadObject(QAccessible::queryAccessibleInterface(w), 0);
        }
    } catch (const std::exception& error) {
        // A read the program refused is a fault of its own: told once, and the reading ends (each would show its
        // error message, in a loop of its own, where the reader would read again).
        timer_.stop();
        ADD_FAILURE() << "a screen reader's read of " << reading.toStdString() << " failed: " << error.what();
    }
    reading_ = false;
}

void AccessibleReader::StartFromEnvironment() {
    if (qEnvironmentVariableIsEmpty("STROVEL_TEST_ACCESSIBLE_READER")) return;
    // For the program's whole run, every 20 ms: as a screen reader walks the windows while the operator works. Freed
    // memory is poisoned meanwhile, so that a read of a control that is gone fails at once in any build.
    static AccessibleReader* reader = new AccessibleReader(20);
    static FreedMemoryPoisoned* poisoned = new FreedMemoryPoisoned;
    (void)poisoned;
    qAddPostRoutine(
        [] { qInfo("accessible reader: %d walks, %lld cells read", reader->Walks(), reader->CellsRead()); });
}

QString AccessibleTable(QAbstractItemView* view) {
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = object ? object->tableInterface() : nullptr;
    if (!table) return QStringLiteral("(no table)");
    QStringList captions;
    for (int c = 0; c < table->columnCount(); ++c)
        captions << table->columnDescription(c);
    return QStringLiteral("%1 x %2: %3").arg(table->rowCount()).arg(table->columnCount()).arg(captions.join('|'));
}

} // namespace strovel::test
