#pragma once

// A screen reader inside the test program: it walks the program's windows through Qt's accessibility as the desktop's
// bridge does for a screen reader or an on-screen keyboard (names, roles, states, values, texts, table cells and
// headers), on a timer that fires whenever the event loop runs, in every nested loop too (a modal window's). It
// reads every widget Qt still holds, also a window closed and waiting to be deleted: a bridge may still ask those
// of the objects it read before.

#include <QObject>
#include <QTimer>

class QAbstractItemView;

namespace strovel::test {

class AccessibleReader : public QObject {
public:
    // Turns Qt's accessibility on and starts reading, `intervalMs` between the walks (0: without pause).
    explicit AccessibleReader(int intervalMs = 0);
    ~AccessibleReader() override;
    AccessibleReader(const AccessibleReader&) = delete;
    AccessibleReader& operator=(const AccessibleReader&) = delete;

    // One walk over every widget now. A read that fails (the program throws) fails the test, and the reading ends.
    void ReadAll();
    // The walks made so far, and the table cells and headers read in them.
    int Walks() const { return walks_; }
    qint64 CellsRead() const { return cells_; }

    // Reads the reader's switch from the environment (STROVEL_TEST_ACCESSIBLE_READER set): a test program run under
    // it reads its windows the whole run, as with the desktop's accessibility on, with freed memory poisoned.
    static void StartFromEnvironment();

private:
    QTimer timer_;
    bool wasActive_ = false;
    bool reading_ = false;
    int walks_ = 0;
    qint64 cells_ = 0;
};

// The rows, columns and header texts of a table view as the accessibility bridge reads them: "rows x columns:
// caption|caption" (empty captions too).
QString AccessibleTable(QAbstractItemView* view);

} // namespace strovel::test
