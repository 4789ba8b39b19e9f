#include "production/import_writer.h"

#include "database/dbfiles.h"
#include "foundation/errors.h"
#include "foundation/skip_on_error.h"
#include "platform/vb.h"
#include "production/frmproduction.h"

#include <cmath>

namespace strovel {

namespace {

const QString kEventNumber = QStringLiteral("Event Number");

// A field of the daily list as the import writes it: its place and defined text size (0: none).
struct Target {
    QString name;
    int size = 0;
    bool date = false;
};

std::array<Target, kImportFieldCount> Targets(const dao::Recordset& rs) {
    std::array<Target, kImportFieldCount> targets;
    for (int k = 0; k < kImportFieldCount; ++k)
        targets[size_t(k)].name = QLatin1String(kImportFields[size_t(k)]);
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const dao::Field info = rs.FieldInfo(i);
        for (Target& t : targets)
            if (t.name.compare(info.Name, Qt::CaseInsensitive) == 0) {
                t.size = info.Type == dao::dbText ? info.Size : 0;
                t.date = info.Type == dao::dbDate;
            }
    }
    return targets;
}

// A field's value as the daily row takes it: a text cut to the column's size from the side the
// field keeps, the date as a date, an empty value as Null.
QVariant Stored(const Target& t, int k, const QString& text) {
    if (text.isEmpty()) return QVariant();
    if (t.date) return QDate::fromString(text, Qt::ISODate);
    if (t.size > 0 && text.size() > t.size) return ImportKeepsEnd(k) ? text.right(t.size) : text.left(t.size);
    return text;
}

class RowWriter {
public:
    RowWriter(frmProduction& window, dao::Recordset rs) : window_(window), rs_(std::move(rs)), targets_(Targets(rs_)) {}

    // Adds the row with every value at once; when that is refused, adds it with its number alone and
    // writes each value on its own, so that a refused value costs only its field. Raises when the row
    // cannot be added at all.
    void Add(double number, const RollRecord& record) {
        try {
            Skip();
            rs_.AddNew();
            rs_.SetField(kEventNumber, number);
            for (int k = 1; k < kImportFieldCount; ++k)
                if (!record[size_t(k)].isEmpty())
                    rs_.SetField(targets_[size_t(k)].name, Stored(targets_[size_t(k)], k, record[size_t(k)]));
            Skip();
            rs_.Update();
            return;
        } catch (const std::exception&) {
            Cancel();
        }
        Skip();
        rs_.AddNew();
        rs_.SetField(kEventNumber, number);
        try {
            Skip();
            rs_.Update();
        } catch (const std::exception&) {
            Cancel();
            throw;
        }
        const dao::Bookmark added = rs_.LastModified();
        const dao::Bookmark shown = CurrentBookmark();
        for (int k = 1; k < kImportFieldCount; ++k) {
            if (record[size_t(k)].isEmpty()) continue;
            try {
                Skip();
                rs_.SetBookmark(added);
                rs_.Edit();
                rs_.SetField(targets_[size_t(k)].name, Stored(targets_[size_t(k)], k, record[size_t(k)]));
                Skip();
                rs_.Update();
            } catch (const std::exception&) {
                Cancel();
            }
        }
        // Back to the row the window showed.
        if (shown >= 0) SkipOnError([&] {
            Skip();
            rs_.SetBookmark(shown);
        });
    }

private:
    // Keeps the window's row change from sending a row of the import to the unit.
    void Skip() { window_.SkipNextReposition = true; }
    void Cancel() {
        if (rs_.EditMode() != dao::dbEditNone) SkipOnError([this] { rs_.CancelUpdate(); });
    }
    dao::Bookmark CurrentBookmark() const {
        try {
            return rs_.Eof() || rs_.Bof() ? -1 : rs_.GetBookmark();
        } catch (const std::exception&) {
            return -1;
        }
    }

    frmProduction& window_;
    dao::Recordset rs_;
    std::array<Target, kImportFieldCount> targets_;
};

// The [Event Number] of the list's last row: nothing when the list has no row.
std::optional<QVariant> LastRowNumber(const dao::Recordset& rs) {
    if (rs.RecordCount() <= 0) return std::nullopt;
    dao::Recordset last = rs.Clone();
    last.MoveLast();
    return last[kEventNumber];
}

} // namespace

double NextEventNumber(const std::optional<QVariant>& before, double lastWritten, const QString& mapped) {
    double n = 0;
    if (before) {
        bool ok = false;
        const double value = before->isNull() ? 0 : before->toDouble(&ok);
        if (!ok) return vb::Val(mapped);
        n = std::nearbyint(value);
    }
    return n <= 0 ? lastWritten + 1 : n + 1;
}

ImportOutcome WriteImportRows(frmProduction& window, const std::vector<QStringList>& rows,
                              const ImportMapping& mapping, double& lastEventNumber) {
    ImportOutcome outcome;
    dao::Recordset rs = window.Daily();
    std::optional<QVariant> before = LastRowNumber(rs);
    RowWriter writer(window, rs);
    gwsMain.BeginTrans();
    for (const QStringList& fields : rows) {
        const RollRecord record = BuildRollRecord(fields, mapping);
        const double number = NextEventNumber(before, lastEventNumber, record[kImportEventNumber]);
        try {
            writer.Add(number, record);
        } catch (const std::exception& e) {
            outcome.stoppedAt = outcome.written + 1;
            outcome.error = ErrorText(e);
            break;
        }
        ++outcome.written;
        lastEventNumber = number;
        before = QVariant(number);
    }
    // What was written stays, also when a row stopped the import. A commit that fails leaves the roll
    // as it was.
    try {
        gwsMain.CommitTrans();
    } catch (const std::exception&) {
        SkipOnError([] { gwsMain.Rollback(); });
        SkipOnError([&window] { window.SortDailyList(); });
        throw;
    }
    window.ShowFromFirstTakeToDo();
    return outcome;
}

} // namespace strovel
