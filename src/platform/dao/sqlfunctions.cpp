/*
 * Gives a SQLite connection the text, number and condition functions that Jet-style statements
 * use, and the pattern matching behind LIKE. RegisterSqlFunctions walks one table of names,
 * argument counts and lambdas and registers each entry. The lambdas read their arguments through
 * Text and Number, and most return Null as soon as an argument is Null. No state is kept between
 * calls, so results depend on the arguments alone, as the deterministic flag given at registration
 * requires.
 */
#include "platform/dao/sqlfunctions.h"

#include <QByteArray>
#include <QRegularExpression>
#include <cmath>
#include <sqlite3.h>

namespace strovel::dao {
namespace {

QString Text(sqlite3_value* value) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

void ResultText(sqlite3_context* context, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because bytes is destroyed
    // on return.
    sqlite3_result_text(context, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
}

bool AnyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// The leading number of a text, blanks anywhere skipped, as the original's Val reads it.
double LeadingNumber(const QString& text) {
    // Removing the blanks first lets digits join across them: " 1 2.5 kg" becomes "12.5kg" and is
    // read as 12.5.
    QString compact;
    for (QChar c : text)
        if (c != ' ' && c != '\t') compact += c;
    int end = 0;
    const int n = compact.size();
    if (end < n && (compact[end] == '+' || compact[end] == '-')) ++end;
    while (end < n && compact[end].isDigit())
        ++end;
    if (end < n && compact[end] == '.') {
        ++end;
        while (end < n && compact[end].isDigit())
            ++end;
    }
    // The exponent is taken only when a digit follows it, so "2e3" is 2000 but "3ex" stays 3.
    if (end < n && (compact[end] == 'e' || compact[end] == 'E')) {
        int exp = end + 1;
        if (exp < n && (compact[exp] == '+' || compact[exp] == '-')) ++exp;
        if (exp < n && compact[exp].isDigit()) {
            end = exp;
            while (end < n && compact[end].isDigit())
                ++end;
        }
    }
    return compact.left(end).toDouble();
}

double Number(sqlite3_value* value) {
    return sqlite3_value_type(value) == SQLITE_TEXT ? LeadingNumber(Text(value)) : sqlite3_value_double(value);
}

void WholeNumber(sqlite3_context* context, sqlite3_value* value, double low, double high) {
    // Halves go to the even neighbour in the default rounding mode: 2.5 becomes 2 and 3.5 becomes
    // 4. The limits are tested after rounding, so for cint 32767.4 passes and 32767.5 overflows.
    // The test must also precede the cast, which is undefined for values outside the integer's
    // range.
    const double number = std::nearbyint(Number(value));
    if (number < low || number > high) {
        sqlite3_result_error(context, "Overflow", -1);
        return;
    }
    sqlite3_result_int64(context, static_cast<sqlite3_int64>(number));
}

// Tests one character against a class without regard to case, and moves p past the class whether
// or not it matches. "[a-c]" accepts B, and "[!0-9]" accepts x because nothing is found and the
// result is negated. The caller must have made sure that a closing bracket exists.
bool MatchClass(const QString& pattern, int& p, QChar c) {
    // pattern[p] is '['; leaves p after the closing ']'.
    int i = p + 1;
    bool negate = false;
    if (i < pattern.size() && pattern[i] == '!') {
        negate = true;
        ++i;
    }
    bool found = false;
    const QChar lower = c.toLower();
    while (i < pattern.size() && pattern[i] != ']') {
        QChar from = pattern[i].toLower();
        QChar to = from;
        // A range takes three characters, two skipped here and one at the end of the loop. A
        // hyphen right before the closing bracket is not a range and stands for itself.
        if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
            to = pattern[i + 2].toLower();
            i += 2;
        }
        if (lower >= from && lower <= to) found = true;
        ++i;
    }
    p = i + 1;
    return found != negate;
}

// Compares text from t with pattern from p, one pattern element per character, and succeeds only
// if both are used up together. A star is the one place that branches, by calling itself for the
// rest of the pattern.
bool Match(const QString& text, int t, const QString& pattern, int p) {
    while (p < pattern.size()) {
        const QChar pc = pattern[p];
        if (pc == '*') {
            // The star is tried with every length, from nothing to the whole rest. For "abcc" and
            // "a*c" it fails with lengths 0 and 1 and succeeds with "bc". Each further star nests
            // another such search, so patterns with many stars can be slow.
            for (int k = t; k <= text.size(); ++k)
                if (Match(text, k, pattern, p + 1)) return true;
            return false;
        }
        // This has to come after the star, which may match nothing; every other element needs a
        // character.
        if (t >= text.size()) return false;
        if (pc == '?') {
            ++p;
        } else if (pc == '#') {
            if (!text[t].isDigit()) return false;
            // An opening bracket with no closing one after it fails this test and is compared as
            // an ordinary character.
            ++p;
        } else if (pc == '[' && pattern.indexOf(']', p + 1) > p) {
            if (!MatchClass(pattern, p, text[t])) return false;
        } else {
            if (pc.toLower() != text[t].toLower()) return false;
            ++p;
        }
        ++t;
    }
    return t == text.size();
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

// SQLite picks a function by name and argument count together, which is why nz and mid have an
// entry for each count.
struct Definition {
    const char* name;
    int args;
    Function function;
};

const Definition kFunctions[] = {
    {"like", 2,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         // SQLite calls like(pattern, text) for text LIKE pattern, so the arguments are swapped
         // here. Registering this name with two arguments replaces the built-in LIKE operator's
         // matching, so *, ? and # are the wildcards and % and _ are ordinary characters.
         sqlite3_result_int(c, JetLike(Text(v[1]), Text(v[0])) ? 1 : 0);
     }},
    {"iif", 3,
     [](sqlite3_context* c, int, sqlite3_value** v) {
         // A Null condition counts as false. Both branches are already evaluated when the function
         // is called, so an error in the unused one still fails the statement.
         const bool truth = sqlite3_value_type(v[0]) != SQLITE_NULL && Number(v[0]) != 0;
         sqlite3_result_value(c, truth ? v[1] : v[2]);
     }},
    {"nz", 1,
     [](sqlite3_context* c, int, sqlite3_value** v) {
         if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_text(c, "", 0, SQLITE_STATIC);
         sqlite3_result_value(c, v[0]);
     }},
    {"nz", 2,
     [](sqlite3_context* c, int, sqlite3_value** v) {
         sqlite3_result_value(c, sqlite3_value_type(v[0]) == SQLITE_NULL ? v[1] : v[0]);
     }},
    {"val", 1,
     [](sqlite3_context* c, int, sqlite3_value** v) {
         if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
         const double number = Number(v[0]);
         // Whole numbers are returned as integers, so that 12 does not turn into 12.0 when shown
         // as text. The bound lies below 2^53 (about 9.007e15), up to which a double holds every
         // integer exactly.
         if (number == std::floor(number) && std::fabs(number) < 9e15)
             return sqlite3_result_int64(c, static_cast<sqlite3_int64>(number));
         sqlite3_result_double(c, number);
     }},
    {"left", 2,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         // Negative counts are raised to 0 because QString::left and right return the whole text
         // for them.
         ResultText(c, Text(v[0]).left(std::max(0, sqlite3_value_int(v[1]))));
     }},
    {"right", 2,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         ResultText(c, Text(v[0]).right(std::max(0, sqlite3_value_int(v[1]))));
     }},
    {"mid", 2,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         ResultText(c, Text(v[0]).mid(std::max(0, sqlite3_value_int(v[1]) - 1)));
     }},
    {"mid", 3,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         // Starts count from 1: mid('harbour', 3, 2) reads from index 2 and gives "rb". A start
         // below 1 reads from the beginning, and a negative length is raised to 0 since
         // QString::mid would take it as the whole rest.
         ResultText(c, Text(v[0]).mid(std::max(0, sqlite3_value_int(v[1]) - 1), std::max(0, sqlite3_value_int(v[2]))));
     }},
    {"len", 1,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         sqlite3_result_int(c, static_cast<int>(Text(v[0]).size()));
     }},
    {"ucase", 1,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         ResultText(c, Text(v[0]).toUpper());
     }},
    {"lcase", 1,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         ResultText(c, Text(v[0]).toLower());
     }},
    {"trim", 1,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         QString text = Text(v[0]);
         // Only spaces are removed; tabs and line breaks stay, which QString::trimmed would take
         // off too.
         while (text.startsWith(' '))
             text.remove(0, 1);
         while (text.endsWith(' '))
             text.chop(1);
         ResultText(c, text);
     }},
    {"cstr", 1,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         ResultText(c, Text(v[0]));
     }},
    {"cint", 1,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         WholeNumber(c, v[0], -32768, 32767);
     }},
    {"clng", 1,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         WholeNumber(c, v[0], -2147483648.0, 2147483647.0);
     }},
    {"cdbl", 1,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         sqlite3_result_double(c, Number(v[0]));
     }},
    {"instr", 2,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         if (AnyNull(argc, v)) return sqlite3_result_null(c);
         // indexOf gives -1 when nothing is found, so adding 1 yields both the 1-based position
         // and 0 for absent. Case is ignored: instr('Harbour', 'B') is 4.
         sqlite3_result_int(c, static_cast<int>(Text(v[0]).indexOf(Text(v[1]), 0, Qt::CaseInsensitive)) + 1);
     }},
    {"format", 2,
     [](sqlite3_context* c, int argc, sqlite3_value** v) {
         // The numeric forms statements use: zeros for fixed digits, # for optional ones, one decimal point.
         if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
         const QString format = argc > 1 ? Text(v[1]) : QString();
         const bool numeric = sqlite3_value_type(v[0]) == SQLITE_INTEGER || sqlite3_value_type(v[0]) == SQLITE_FLOAT;
         // Values that are not numbers, and formats with other characters, return the value's text
         // unchanged. A Null format reads as empty and ends here too.
         if (!numeric || format.isEmpty() || format.contains(QRegularExpression("[^0#.]")))
             return ResultText(c, Text(v[0]));
         const int point = format.indexOf('.');
         const int decimals = point < 0 ? 0 : static_cast<int>(format.size()) - point - 1;
         const int zeros = static_cast<int>((point < 0 ? format : format.left(point)).count('0'));
         const double number = sqlite3_value_double(v[0]);
         // The sign is left out until the end so that padding goes between it and the digits: -3
         // with "000" gives "-003".
         QString text = QString::number(std::fabs(number), 'f', decimals);
         const int whole = text.indexOf('.') < 0 ? static_cast<int>(text.size()) : static_cast<int>(text.indexOf('.'));
         // For 7.5 and "00.00" there are 2 decimals and 2 zeros before the point; "7.50" has 1
         // whole digit, so one zero is added to make "07.50".
         if (whole < zeros) text.prepend(QString(zeros - whole, '0'));
         // Without a zero before the point, a lone leading 0 is dropped: 0.5 with "#.00" gives
         // ".50", and 0 with "#" gives an empty text.
         if (zeros == 0 && text.startsWith("0")) text.remove(0, 1);
         ResultText(c, number < 0 ? "-" + text : text);
     }},
};

} // namespace

bool JetLike(const QString& text, const QString& pattern) {
    return Match(text, 0, pattern, 0);
}

// The functions belong to the given connection only, so each connection needs this call before it
// prepares statements that use them.
void RegisterSqlFunctions(sqlite3* db) {
    for (const Definition& definition : kFunctions)
        sqlite3_create_function(db, definition.name, definition.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                definition.function, nullptr, nullptr);
}

} // namespace strovel::dao
