/*
 * Rewrites one statement of the original engine's dialect into SQLite SQL by working on tokens,
 * without building a syntax tree. Tokenize cuts the text up; TranslateSql keeps one output piece
 * per token, walks the non-blank tokens once, and replaces or empties pieces where SQLite reads a
 * construct differently. Table names are noted on the way and written after the walk, because an
 * IN clause that moves them to another file comes after them. Joining the pieces gives the SQL,
 * and the same pieces, cut at the outer SELECT, FROM and the end of the FROM list, give the
 * SelectShape.
 */
#include "platform/dao/sqltranslate.h"

#include <QDateTime>
#include <QHash>
#include <vector>

#include "platform/dao/errors.h"

namespace strovel::dao {
namespace {

enum class Tok { Space, Word, Ident, String, Number, Date, Param, Punct };

// The text goes out when nothing rewrites the token, so joining the texts of a list gives back the
// statement unchanged. Space, Number, Param and Punct tokens leave value empty.
struct Token {
    Tok type;
    QString text;  // as written
    QString value; // name of an identifier, content of a text or date literal
    int depth = 0; // parenthesis depth before the token
};

// Cuts the statement into tokens that cover it without gaps, blanks included. Each pass reads the
// token starting at i, sets end to one past it and goes on from there; a character that fits no
// other kind becomes Punct. A quoted text, name or date with no closing character raises
// errSyntax.
std::vector<Token> Tokenize(const QString& sql) {
    std::vector<Token> tokens;
    int depth = 0;
    int i = 0;
    const int n = sql.size();
    // Returns the content without its quotes, and the position after the closing character. Texts
    // pass doubled as true, so 'it''s' gives it's; names and dates pass false, so the first
    // closing character ends them.
    auto quoted = [&](QChar close, bool doubled) {
        // Reads up to the closing character; a doubled closing character stands for itself.
        QString value;
        int j = i + 1;
        while (j < n) {
            if (sql[j] == close) {
                if (doubled && j + 1 < n && sql[j + 1] == close) {
                    value += close;
                    j += 2;
                    continue;
                }
                break;
            }
            value += sql[j++];
        }
        if (j >= n) Raise(errSyntax, sql);
        return std::pair<QString, int>(value, j + 1);
    };
    while (i < n) {
        const QChar c = sql[i];
        Token token{Tok::Punct, QString(), QString(), depth};
        int end = i + 1;
        if (c.isSpace()) {
            while (end < n && sql[end].isSpace())
                ++end;
            token.type = Tok::Space;
        } else if (c.isLetter() || c == '_') {
            while (end < n && (sql[end].isLetterOrNumber() || sql[end] == '_'))
                ++end;
            token.type = Tok::Word;
            token.value = sql.mid(i, end - i);
        } else if (c == '[' || c == '`') {
            auto [value, next] = quoted(c == '[' ? QChar(']') : QChar('`'), false);
            token.type = Tok::Ident;
            token.value = value;
            end = next;
        } else if (c == '\'' || c == '"') {
            auto [value, next] = quoted(c, true);
            token.type = Tok::String;
            token.value = value;
            end = next;
        } else if (c == '#') {
            auto [value, next] = quoted('#', false);
            token.type = Tok::Date;
            token.value = value;
            end = next;
        } else if (c.isDigit() || (c == '.' && i + 1 < n && sql[i + 1].isDigit())) {
            // A sign belongs to the number only right after an E, so 1.5E-3 is one token while 5-3
            // is three.
            while (end < n && (sql[end].isLetterOrNumber() || sql[end] == '.' ||
                               ((sql[end] == '+' || sql[end] == '-') && sql[end - 1].toUpper() == 'E')))
                ++end;
            token.type = Tok::Number;
        } else if (c == '?') {
            token.type = Tok::Param;
        } else {
            static const QStringList twoChar = {"<>", "<=", ">=", "!=", "||", "=="};
            if (i + 1 < n && twoChar.contains(sql.mid(i, 2))) end = i + 2;
            // Both parentheses of a pair carry the depth outside them, and what they enclose
            // carries one more: in a(b) the tokens have depths 0, 0, 1, 0. TranslateSql relies on
            // this to tell the outer statement's clauses from those of a subquery.
            if (c == ')')
                token.depth = --depth;
            else if (c == '(')
                ++depth;
        }
        token.text = sql.mid(i, end - i);
        tokens.push_back(token);
        i = end;
    }
    return tokens;
}

// Tries the formats with a time first, then the dates alone, and takes the first that fits the
// whole text. Slashed dates are read month first whatever the user's locale, so #3/4/2024 15:30#
// gives 2024-03-04T15:30:00. A text that fits none raises errSyntax with its # marks put back.
QString DateLiteral(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const char* format :
         {"M/d/yyyy H:mm:ss", "M/d/yyyy h:mm:ss AP", "M/d/yyyy H:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime parsed = QDateTime::fromString(trimmed, format);
        if (parsed.isValid()) return parsed.toString("yyyy-MM-ddTHH:mm:ss");
    }
    for (const char* format : {"M/d/yyyy", "yyyy-MM-dd", "M/d/yy"}) {
        const QDate parsed = QDate::fromString(trimmed, format);
        if (parsed.isValid()) return parsed.startOfDay().toString("yyyy-MM-ddTHH:mm:ss");
    }
    Raise(errSyntax, "#" + text + "#");
}

// Takes the content with its quotes already undone, so "O'Brien" and 'O''Brien' both come out as
// 'O''Brien'.
QString StringLiteral(const QString& value) {
    QString escaped = value;
    escaped.replace('\'', "''");
    return "'" + escaped + "'";
}

// Words that are not taken for a table name or an alias when written bare. This is how
// TranslateSql sees that the SELECT after FROM ( opens a subquery, and that a WHERE after a table
// name is not its alias.
bool IsKeyword(const QString& upper) {
    static const QStringList words = {"SELECT", "FROM", "WHERE", "GROUP", "ORDER", "HAVING", "UNION",  "ON",
                                      "INNER",  "LEFT", "RIGHT", "OUTER", "JOIN",  "SET",    "VALUES", "AS",
                                      "IN",     "INTO", "LIMIT", "AND",   "OR",    "NOT"};
    return words.contains(upper);
}

struct TableRef {
    int token;      // index of the name token
    QString schema; // filled at the end
};

} // namespace

// Doubles a quote inside the name, so a"b becomes "a""b" and the name does not end early.
QString QuoteName(const QString& name) {
    QString escaped = name;
    escaped.replace('"', "\"\"");
    return "\"" + escaped + "\"";
}

// The walk rewrites pieces and notes positions; the code after it qualifies the tables, takes out
// an INTO clause and fills the shape. Three kinds of index are in use: k and the top... positions
// index sig, clauseStart holds indices into refs, and i, j and TableRef::token index tokens and
// out. Mixing them up gives wrong text without an error.
TranslatedSql TranslateSql(const QString& sql, const QVariantList& params, const TranslateContext& context) {
    std::vector<Token> tokens = Tokenize(sql);
    const int count = static_cast<int>(tokens.size());
    std::vector<int> sig; // indices of the tokens that are not blanks
    for (int i = 0; i < count; ++i)
        if (tokens[i].type != Tok::Space) sig.push_back(i);
    // Gives an empty string outside the list and for anything but a bare word, so callers can look
    // ahead or back without a range check, and a bracketed [Select] is not taken for the keyword.
    auto upper = [&](int k) {
        return k >= 0 && k < static_cast<int>(sig.size()) && tokens[sig[k]].type == Tok::Word
                   ? tokens[sig[k]].value.toUpper()
                   : QString();
    };
    auto isPunct = [&](int k, const char* text) {
        return k >= 0 && k < static_cast<int>(sig.size()) && tokens[sig[k]].type == Tok::Punct &&
               tokens[sig[k]].text == text;
    };

    TranslatedSql result;
    const QString first = upper(0);
    result.kind = first == "SELECT"   ? TranslatedSql::Select
                  : first == "INSERT" ? TranslatedSql::Insert
                  : first == "UPDATE" ? TranslatedSql::Update
                  : first == "DELETE" ? TranslatedSql::Delete
                                      : TranslatedSql::Other;

    // A piece may be emptied before the walk reaches its token. That lasts only if the later visit
    // does not write to the piece, so a branch that clears ahead must mind what the switch does
    // with the token.
    std::vector<QString> out(count);
    for (int i = 0; i < count; ++i)
        out[i] = tokens[i].text;
    std::vector<TableRef> refs;
    QHash<int, QString> refSchema; // token index -> schema of an IN clause
    // Clause state is kept per depth, so that a subquery's FROM does not disturb the clause around
    // it.
    QHash<int, int> clauseStart;   // depth -> first ref of the current FROM / INTO / UPDATE clause
    QHash<int, bool> fromList;     // depth -> inside a FROM list
    int paramIndex = 0;
    QVariantList keptParams;
    bool expectTable = false;
    int topSelectEnd = -1, topFrom = -1, topFromEnd = -1, topInto = -1;
    bool distinct = false, grouped = false, joined = false, aggregate = false, ordered = false;
    QString limit;

    // CREATE [UNIQUE] INDEX name ON table (...) and DROP INDEX name ON table take the stored index name.
    if ((first == "CREATE" || first == "DROP")) {
        int k = 1;
        if (upper(k) == "UNIQUE") ++k;
        // With schema main, CREATE INDEX ByDate ON Orders (Day) gets the index name
        // main."Orders|ByDate" and the table "Orders". SQLite takes the schema on the index name
        // and refuses one on the table, so this path returns before tables are qualified below.
        if (upper(k) == "INDEX" && upper(k + 2) == "ON" && k + 3 < static_cast<int>(sig.size())) {
            const QString index =
                tokens[sig[k + 1]].value.isEmpty() ? tokens[sig[k + 1]].text : tokens[sig[k + 1]].value;
            const QString table =
                tokens[sig[k + 3]].value.isEmpty() ? tokens[sig[k + 3]].text : tokens[sig[k + 3]].value;
            out[sig[k + 1]] = context.schema + "." + QuoteName(table + "|" + index);
            out[sig[k + 3]] = QuoteName(table);
            // SQLite's DROP INDEX ends after the name, so the ON part is removed, including the
            // table name just written.
            if (first == "DROP") {
                for (int j = sig[k + 1] + 1; j < count; ++j)
                    out[j].clear();
            }
            for (int s = k + 4; first == "CREATE" && s < static_cast<int>(sig.size()); ++s) {
                const Token& t = tokens[sig[s]];
                if (t.type == Tok::Ident) out[sig[s]] = QuoteName(t.value);
            }
            result.sql = QStringList(out.begin(), out.end()).join(QString());
            result.params = params;
            return result;
        }
    }

    for (int k = 0; k < static_cast<int>(sig.size()); ++k) {
        const int i = sig[k];
        Token& t = tokens[i];
        const QString word = upper(k);
        const int depth = t.depth;

        // Set by FROM, JOIN, INTO, UPDATE, TABLE or a comma in a FROM list: the next name is a
        // table. A keyword here, such as the SELECT of FROM (SELECT ..., clears the flag and still
        // goes through the switch.
        if (expectTable) {
            if (t.type == Tok::Punct && t.text == "(") {
                // The list inside the parentheses is one level deeper and gets its own FROM state.
                // expectTable stays set, so FROM ((a INNER JOIN b ... reaches a through both
                // parentheses.
                fromList[depth + 1] = true;
                clauseStart[depth + 1] = static_cast<int>(refs.size());
                continue; // FROM (a INNER JOIN b ...): the table follows the parenthesis
            }
            expectTable = false;
            if ((t.type == Tok::Word && !IsKeyword(word)) || t.type == Tok::Ident) {
                // A name followed by a dot already has its schema and is left as written.
                if (!isPunct(k + 1, ".")) refs.push_back({i, QString()});
                continue;
            }
        }
        switch (t.type) {
        case Tok::Ident:
            out[i] = QuoteName(t.value);
            break;
        case Tok::String:
            out[i] = StringLiteral(t.value);
            break;
        case Tok::Date:
            out[i] = StringLiteral(DateLiteral(t.value));
            break;
        case Tok::Param:
            // A marker for which the caller gave no value gets an empty QVariant, so markers and
            // values keep the same count.
            keptParams.append(paramIndex < params.size() ? params[paramIndex] : QVariant());
            ++paramIndex;
            break;
        case Tok::Punct:
            // A closing parenthesis carries the outer depth, so depth + 1 is the level it ends.
            // Clearing that level's FROM state keeps a later function call at the same depth from
            // taking its commas for a table list.
            if (t.text == "&")
                out[i] = "||";
            else if (t.text == "," && fromList.value(depth))
                expectTable = true;
            else if (t.text == ")")
                fromList[depth + 1] = false;
            break;
        case Tok::Word:
            // After a dot, as in t.True, the word is a field name and stays as it is.
            if ((word == "TRUE" || word == "FALSE") && !isPunct(k + 1, "(") && !isPunct(k - 1, "."))
                out[i] = word == "TRUE" ? "1" : "0";
            else if ((word == "LEFT" || word == "RIGHT") && isPunct(k + 1, "("))
                out[i] = QuoteName(t.value.toLower()); // SQLite reads bare LEFT and RIGHT as join words
            else if (word == "DISTINCTROW")
                out[i].clear();
            else if (word == "FROM" || word == "JOIN" || word == "INTO" || word == "UPDATE") {
                expectTable = true;
                fromList[depth] = word == "FROM";
                // JOIN leaves the start alone, so an IN 'file' after a joined list covers the
                // tables on both sides of the join.
                if (word != "JOIN") clauseStart[depth] = static_cast<int>(refs.size());
                if (word == "JOIN" && depth == 0) joined = true;
                if (depth == 0 && word == "FROM" && topFrom < 0 && result.kind == TranslatedSql::Select) topFrom = k;
                if (depth == 0 && word == "INTO" && result.kind == TranslatedSql::Select && topFrom < 0) topInto = k;
            } else if (word == "TABLE" &&
                       (upper(k - 1) == "CREATE" || upper(k - 1) == "DROP" || upper(k - 1) == "ALTER")) {
                expectTable = true;
            } else if (word == "WHERE" || word == "GROUP" || word == "ORDER" || word == "HAVING" || word == "UNION" ||
                       word == "ON" || word == "LIMIT" || word == "SET") {
                fromList[depth] = false;
                // The first of these words outside parentheses ends the outer FROM list. A
                // top-level ON ends it too; JOIN has marked the statement as joined by then, so it
                // is not offered as a single table.
                if (depth == 0 && topFrom >= 0 && topFromEnd < 0) topFromEnd = k;
                if (depth == 0 && (word == "GROUP" || word == "HAVING" || word == "UNION")) grouped = true;
                if (depth == 0 && word == "ORDER") ordered = true;
            } else if (word == "DELETE" && k == 0) {
                // DELETE * FROM t and DELETE t.* FROM t: SQLite has no column list there.
                if (isPunct(k + 1, "*"))
                    out[sig[k + 1]].clear();
                else if (isPunct(k + 2, ".") && isPunct(k + 3, "*"))
                    for (int s = k + 1; s <= k + 3; ++s)
                        out[sig[s]].clear();
            } else if (word == "SELECT" && k != 0) {
                // The commas of this select list separate columns, not tables, even if the level
                // was in a FROM list before.
                fromList[depth] = false;
            } else if (word == "SELECT" && k == 0) {
                // Handles the outer SELECT alone. SELECT TOP 5 Name FROM t loses TOP 5 here and
                // gets LIMIT 5 at its end, where SQLite expects it. topSelectEnd then marks where
                // the select list begins.
                int next = k + 1;
                if (upper(next) == "DISTINCT" || upper(next) == "DISTINCTROW") {
                    distinct = upper(next) == "DISTINCT";
                    ++next;
                }
                if (upper(next) == "TOP" && next + 1 < static_cast<int>(sig.size())) {
                    limit = tokens[sig[next + 1]].text;
                    out[sig[next]].clear();
                    out[sig[next + 1]].clear();
                    next += 2;
                }
                topSelectEnd = next;
            } else if (word == "IN" && k + 1 < static_cast<int>(sig.size()) &&
                       (tokens[sig[k + 1]].type == Tok::String || tokens[sig[k + 1]].type == Tok::Param)) {
                // IN 'file' after a table list: the tables of this clause live in that file.
                const Token& where = tokens[sig[k + 1]];
                QString path = where.value;
                // The path's value is used up but not kept: for FROM a IN ? WHERE x = ? with a
                // path and 5, one marker goes out and keptParams holds just the 5, so later values
                // stay in step.
                if (where.type == Tok::Param) {
                    path = paramIndex < params.size() ? params[paramIndex].toString() : QString();
                    ++paramIndex;
                }
                if (!context.attachExternal) Raise(errNotSupported);
                const QString schema = context.attachExternal(path);
                // Only this clause's tables move: in INSERT INTO t SELECT * FROM s IN 'file', the
                // FROM has set the start past t, so t keeps the context's schema and s gets the
                // file's.
                for (int r = clauseStart.value(depth, 0); r < static_cast<int>(refs.size()); ++r)
                    refSchema[refs[r].token] = schema;
                for (int j = i; j <= sig[k + 1]; ++j)
                    out[j].clear();
                // Steps over the path, since visiting it would write the literal back or keep its
                // parameter.
                ++k;
            } else if (depth == 0 && topFrom < 0 && topSelectEnd >= 0 && isPunct(k + 1, "(") &&
                       QStringList({"COUNT", "SUM", "AVG", "MIN", "MAX", "FIRST", "LAST"}).contains(word)) {
                aggregate = true;
            }
            break;
        default:
            break;
        }
    }
    // FROM a, b is a join without the word. The commas are checked after the walk, when the end of
    // the FROM list is known.
    for (int k = 0; k < static_cast<int>(sig.size()); ++k)
        if (tokens[sig[k]].type == Tok::Punct && tokens[sig[k]].text == "," && topFrom >= 0 && k > topFrom &&
            (topFromEnd < 0 || k < topFromEnd) && tokens[sig[k]].depth == 0)
            joined = true;

    for (const TableRef& ref : refs) {
        const Token& t = tokens[ref.token];
        const QString name = t.type == Tok::Ident ? t.value : t.text;
        out[ref.token] = refSchema.value(ref.token, context.schema) + "." + QuoteName(name);
    }

    if ((result.kind == TranslatedSql::Insert || result.kind == TranslatedSql::Update ||
         result.kind == TranslatedSql::Delete) &&
        !refs.empty()) {
        // The first table noted is the one after INSERT INTO, UPDATE or DELETE FROM; tables of a
        // source SELECT or a subquery come later in refs.
        const Token& t = tokens[refs.front().token];
        result.targetTable = t.type == Tok::Ident ? t.value : t.text;
        result.targetSchema = refSchema.value(refs.front().token, context.schema);
    }

    auto join = [&](int fromToken, int toToken) {
        QString text;
        for (int i = fromToken; i < toToken && i < count; ++i)
            text += out[i];
        return text.trimmed();
    };
    const int sigCount = static_cast<int>(sig.size());
    // Turns a position in sig into a token index, and a position past the last token into the end
    // of the statement, which join accepts as its limit.
    auto tokenAt = [&](int k) { return k < sigCount ? sig[k] : count; };

    if (topInto >= 0 && topFrom > topInto) {
        // SELECT list INTO target [IN file] FROM ...: the target is made from the SELECT's columns.
        result.selectInto = true;
        const TableRef* target = nullptr;
        for (const TableRef& ref : refs)
            if (ref.token > sig[topInto] && ref.token < sig[topFrom]) {
                target = &ref;
                break;
            }
        if (!target) Raise(errSyntax, sql);
        // Only the target and its IN clause (already taken out) stand before FROM; anything else
        // would be dropped with the clause, and a "?" in it would shift the values bound later.
        for (int k = topInto + 1; k < topFrom; ++k)
            if (sig[k] != target->token && !out[sig[k]].isEmpty()) Raise(errSyntax, sql);
        const Token& t = tokens[target->token];
        result.intoTable = t.type == Tok::Ident ? t.value : t.text;
        result.intoSchema = refSchema.value(target->token, context.schema);
        // Emptied before the pieces are joined, so neither sql nor the select list of the shape
        // carries the clause.
        for (int i = sig[topInto]; i < sig[topFrom]; ++i)
            out[i].clear();
    }
    result.sql = join(0, count);
    if (!limit.isEmpty()) result.sql += " LIMIT " + limit;
    result.params = keptParams;

    if (result.kind == TranslatedSql::Select && topFrom >= 0 && topSelectEnd >= 0) {
        // With schema main, SELECT Name FROM Orders o WHERE Id = 3 gives the select list Name, the
        // from item main."Orders" o, the rest WHERE Id = 3 and the qualifier o.
        SelectShape& shape = result.shape;
        const int fromEndToken = topFromEnd >= 0 ? tokenAt(topFromEnd) : count;
        shape.selectList = join(tokenAt(topSelectEnd), sig[topFrom]);
        shape.fromItem = join(sig[topFrom] + 1, fromEndToken);
        shape.rest = join(fromEndToken, count);
        shape.ordered = ordered;
        if (!limit.isEmpty()) shape.rest += " LIMIT " + limit;
        int tablesInFrom = 0;
        const TableRef* table = nullptr;
        for (const TableRef& ref : refs)
            if (ref.token > sig[topFrom] && ref.token < fromEndToken) {
                ++tablesInFrom;
                table = &ref;
            }
        // The test for one table comes first and proves that a token follows FROM, so topFrom + 1
        // is in range. An opening parenthesis there means a subquery or a parenthesised join,
        // which does not count as a plain table.
        shape.singleTable = tablesInFrom == 1 && !distinct && !grouped && !joined && !aggregate && !result.selectInto &&
                            tokens[sig[topFrom + 1]].type != Tok::Punct;
        if (table) {
            const Token& t = tokens[table->token];
            shape.table = t.type == Tok::Ident ? t.value : t.text;
            shape.schema = refSchema.value(table->token, context.schema);
            // An alias follows the table name, with or without AS.
            int k = 0;
            while (k < sigCount && sig[k] != table->token)
                ++k;
            int aliasAt = k + 1;
            if (upper(aliasAt) == "AS") ++aliasAt;
            const bool hasAlias = aliasAt < sigCount && tokenAt(aliasAt) < fromEndToken &&
                                  (tokens[sig[aliasAt]].type == Tok::Ident ||
                                   (tokens[sig[aliasAt]].type == Tok::Word && !IsKeyword(upper(aliasAt))));
            // In SQLite an alias hides the table's own name, so rowid has to be reached through
            // the alias when there is one.
            shape.qualifier = hasAlias ? out[sig[aliasAt]] : out[table->token];
        }
    }
    return result;
}

} // namespace strovel::dao
