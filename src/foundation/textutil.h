#pragma once

// Small value helpers shared by windows, the log, the device link, the exports and the conversions:
// database values that may be Null, range checks of typed numbers, paths for display, date entry,
// the next name of a numbered series, a short wait and hexadecimal forms. Paths use "/".

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>

namespace strovel {

// Database values (a null QVariant is Null).
QString NzString(const QVariant& value);
int16_t NzInteger(const QVariant& value, int16_t defaultValue = 0);
double NzNumber(const QVariant& value);
QString DateToText(const QVariant& value);
QVariant TextToDateOrNull(const QString& text);

// A number typed as text, in its plain decimal form and within the range; else the default.
QString ClampToRange(const QString& text, int16_t minimum, int16_t maximum, int16_t defaultValue);

QString FileNameOfPath(const QString& path, bool cutExtension = false);
QString FileExtension(const QString& path);
QString FolderOfPath(const QString& path, bool dropSlash = false);
// A path shortened with "..." for display in a field of limited width.
QString ShortenPath(const QString& path, int16_t maximumLength);

// A typed date: a form RecogniseDate reads (the result left as it was), or six or eight digits (the result gets the
// date in the short date form); false, with an empty result, for a text that is no date.
bool ParseDateEntry(const QString& typed, QString& result);
// The short date form as a pattern such as "mm/dd/yyyy"; raises when the form shows no month number.
QString ShortDatePattern();
QString AddCentury(const QString& text);

// The next name of a numbered series (VT001 -> VT002) within the field's width.
QString IncrementName(const QString& name, int16_t width);

// Waits the given time without letting other events run.
void Delay(float milliseconds);
// Runs at the end of every Delay when set: tests that stand an emulator in for the unit wait there until it has
// answered what it was sent, as a unit does within the wait, however late a busy machine runs its thread.
inline std::function<void()> gAfterDelay;

// Hexadecimal digits as a 16-bit value (FFFF is -1); raises an overflow beyond 16 bits.
int16_t HexToInt(const QString& text);
// The text in the 8-bit code page (Windows-1252), one byte per character; a character the code page
// cannot hold gives "?".
QByteArray ToCodePage(const QString& text);
// Bytes of the 8-bit code page (Windows-1252) as text, one character per byte; the five bytes the
// code page leaves undefined read as the control characters of the same number.
QString FromCodePage(const QByteArray& bytes);
// The first character's code in the 8-bit code page as two hexadecimal digits; "nn" for empty text.
QString CharToHex(const QString& text);
QString TextToHex(const QString& text);
double UnsignedToDouble(int32_t value);

QString RemoveApostrophes(const QString& text);
QString TrimCharacters(const QString& text, const QString& characters);
QString CutAtNul(const QString& text);

} // namespace strovel
