/*
 * Reads the fields of event rows for the export writers and steps through the recordset past the
 * tag events. A field that fails to read turns into an empty value here, so it leaves a gap in the
 * exported line instead of ending the export. MoveToHeaderEvent has to come first, since it puts
 * the recordset on a usable row; the field readers then work on that row until MoveToNextEvent
 * moves on. Only DateFormat keeps state between calls.
 */
#include "reports/export_rows.h"

#include <algorithm>
#include <exception>

#include "capture/capture_engine.h"
#include "platform/vb.h"
#include "platform/vb_date.h"
#include "reports/export_format.h"

namespace strovel::exportrows {

QVariant Field(const dao::Recordset& rs, const QString& name) {
    try {
        return rs[name];
    } catch (const std::exception&) {
        return QVariant();
    }
}

QString Text(const dao::Recordset& rs, const QString& name) {
    try {
        return ExportValueText(rs[name]);
    } catch (const std::exception&) {
        return QString();
    }
}

QString Trimmed(const dao::Recordset& rs, const QString& name) {
    QString text = Text(rs, name);
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

bool Flag(const dao::Recordset& rs, const QString& name) {
    const QVariant value = Field(rs, name);
    return !value.isNull() && value.toBool();
}

QDate DateValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QString:
        return vb::RecogniseDate(value.toString()).date();
    default:
        return QDate();
    }
}

QString DateFormat::operator()(const QDate& date) {
    if (!date.isValid()) return QString();
    // The pattern is public and may change between calls, so it is compared as well as the date.
    // An invalid date returned above and left the kept text alone.
    if (date != last_ || pattern != lastPattern_ || text_.isNull()) {
        text_ = vb::Format(QDateTime(date, QTime()), pattern);
        last_ = date;
        lastPattern_ = pattern;
    }
    return text_;
}

QString OutputVideoCode(const dao::Recordset& rs, const QString& field, bool hdVideoTC) {
    const QString code = Text(rs, field);
    return hdVideoTC || code.isEmpty() ? code : ConvertToOutputRate(code);
}

bool IsMOS(const dao::Recordset& rs) { return Trimmed(rs, QStringLiteral("Sound Roll")) == QLatin1StringView("MOS"); }

bool IsWILD(const dao::Recordset& rs) {
    return Trimmed(rs, QStringLiteral("Camera Roll")) == QLatin1StringView("WILD");
}

QString TracksText(const QString& audioTracks) {
    QString text;
    // The loop runs over the digits and not over the text, so order and repeats in the text do not
    // matter: "4212" gives A1A2A4.
    for (char digit = '1'; digit <= '4'; ++digit)
        if (audioTracks.contains(QLatin1Char(digit))) {
            text += QLatin1Char('A');
            text += QLatin1Char(digit);
        }
    return text;
}

namespace {
bool IsTag(const dao::Recordset& rs) {
    try {
        return IsTagEvent(rs);
    } catch (const std::exception&) {
        // A row whose test fails counts as no tag, so it is exported and not silently dropped.
        return false;
    }
}
} // namespace

bool MoveToHeaderEvent(dao::Recordset& rs) {
    try {
        rs.MoveFirst();
    } catch (const std::exception&) {
        return false; // no rows
    }
    while (!rs.Eof() && IsTag(rs))
        rs.MoveNext();
    return !rs.Eof();
}

bool MoveToNextEvent(dao::Recordset& rs) {
    // Calling again after the end just gives false again, without a MoveNext past the last row.
    if (rs.Eof()) return false;
    rs.MoveNext();
    while (!rs.Eof() && IsTag(rs))
        rs.MoveNext();
    return !rs.Eof();
}

QString OneLine(QString text, bool tabs) {
    const auto breaks = [tabs](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || (tabs && c == QLatin1Char('\t'));
    };
    const QString& read = text; // a plain scan first, so that clean text is not copied
    if (std::none_of(read.begin(), read.end(), breaks)) return text;
    // Characters are replaced one for one, so the length stays the same and a carriage return with
    // line feed becomes two blanks.
    for (QChar& c : text)
        if (breaks(c)) c = QLatin1Char(' ');
    return text;
}

} // namespace strovel::exportrows
