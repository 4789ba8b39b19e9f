#pragma once

#include <QString>

struct sqlite3;

namespace strovel::dao {

// Registers on a connection the original engine's SQL functions that statements use (IIf, Nz, Val, Left,
// Right, Mid, Len, UCase, LCase, Trim, LTrim, RTrim, CStr, CInt, CLng, CDbl, InStr, Format) and replaces
// LIKE with the engine's pattern rules: * any text, ? one character, # one digit, [abc], [!abc] and [a-z]
// classes, letters compared without regard to case.
void RegisterSqlFunctions(sqlite3* db);

// The LIKE rule on its own.
bool JetLike(const QString& text, const QString& pattern);

} // namespace strovel::dao
