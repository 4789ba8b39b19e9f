#pragma once

// The database layer: workspaces, databases, recordsets and table definitions over SQLite, with the
// original engine's rules. Include this header; everything is in namespace strovel::dao.
//
//   dao::Workspace ws("MAINWS");
//   dao::Database db = ws.OpenDatabase(path);                  // (path, exclusive, readOnly)
//   auto rs = db.OpenRecordset("Video Standards", dao::dbOpenTable);
//   rs.SetIndex("Description");
//   rs.Seek("=", {"NTSC"});
//   if (!rs.NoMatch()) code = rs["Code"].toInt();
//   db.Execute("DELETE * FROM [Character Windows] WHERE [Config Name] = ?", {name}, dao::dbFailOnError);
//   db.Execute("INSERT INTO [Head Offsets] SELECT * FROM [Head Offsets Temp] IN ?", {systemPath});
//   rs.AddNew(); rs.SetField("Name", v); rs.Update(); rs.SetBookmark(rs.LastModified());
//
// Errors are StrovelError with the original engine's numbers and texts (3021 no current record, 3022 duplicate
// key, 3078 missing table, 3163 text too long, 3265 item not found, 3314 required, 3315 zero-length, ...).
//
// Workspaces and transactions
// - The workspace holds one SQLite connection; each database opened in it is attached to it. BeginTrans,
//   CommitTrans and Rollback therefore cover every database of the workspace, and a commit that changed
//   several files is atomic across them (SQLite's rollback journals with a super-journal: after a crash
//   either every file has the transaction or none has). Transactions nest as savepoints.
// - A database that is closed inside a transaction leaves the workspace when the transaction ends.
// - A missing file raises 3024, a locked one 3045, a file that is not a database 3343, a damaged one 3049;
//   none of them is written to. Read-only opens refuse every change (3027), also when the file is already open
//   writable in the workspace (the two handles then share one attachment). An exclusive open keeps other
//   programs from writing the file while it is open (they can still read it).
//
// SQL
// - Statements are written as the original engine took them: [names], "texts" and 'texts', #dates#,
//   True/False, & for joining texts, DELETE * FROM, SELECT TOP n, DISTINCTROW. Values come in as ? marks
//   bound in order; never paste outside text into a statement.
// - A table name is looked up in the database the statement runs on. FROM t IN 'file' (or IN ? with the path
//   as the parameter) reads a table of another file; INSERT INTO t IN ? ..., UPDATE t IN ? ... and
//   SELECT ... INTO t IN ? FROM ... write into one. The file is attached for the statement (for the rest of
//   the transaction when one is open); a file already open in the workspace is used as it is.
// - SELECT ... INTO makes the target table from the selected columns and their stored types (3010 when it
//   exists).
// - Text compares and sorts without regard to case; = NULL is never true; LIKE takes * ? # [a-z] [!a-z].
// - Functions: IIf, Nz, Val, Left, Right, Mid, Len, UCase, LCase, Trim, CStr, CInt, CLng, CDbl, InStr, Format.
// - Execute without dbFailOnError leaves out rows that break a unique key or a required field and does the
//   rest; with dbFailOnError such a row fails the whole statement. A statement that writes a Text field
//   longer than its size (3163) or an empty text into a field that refuses it (3315) fails whole either way.
// - & joins texts like ||: a Null operand makes the result Null (wrap it in Nz() where that matters).
//
// Recordsets
// - dbOpenTable: a stored table, in stored (insertion) order, or in the order of the index set with SetIndex;
//   Seek "=", "<", "<=", ">=", ">" on the index's leading fields. dbOpenDynaset: a SELECT over one table is
//   updatable (other queries are read-only); rows added through it are appended at its end. dbOpenSnapshot
//   and dbOpenForwardOnly: a read-only copy of the rows taken at open.
// - Recordset copies share one cursor; Clone() gives an independent cursor over the same rows (bookmarks are
//   shared) that starts without a current row. A recordset opens on its first row.
// - Fields read as QVariant: a null QVariant is Null, Yes/No is bool, dates are QDateTime, whole numbers int.
//   Writes check the field's type, size (3163), zero length (3315) and range (3349); Update checks required
//   fields (3314) and keys (3022). An AutoNumber is readable right after AddNew and cannot be set (3164).
//
// How the original column types and indexes are written in SQLite (the data/*.sql schemas use the same form)
//
// The database files are SQLite files (rollback journal, never WAL). The layer reads the schema back with
// PRAGMA table_info / index_list / index_info / sqlite_master, so the declared types carry the metadata:
//
//   Original type         SQL declared type (exactly)                   notes
//   Text(n)               TEXT(n) COLLATE NOCASE                        empty text allowed
//   Text(n), no ""        TEXTNZ(n) COLLATE NOCASE                      zero-length string refused
//                                                                       ("allow zero length" = False)
//   Memo                  LONGTEXT COLLATE NOCASE                       (not MEMO: that would get numeric
//                                                                       affinity)
//   Yes/No                BIT                                           stored 0/1, reads as Boolean, -1 as a
//                                                                       number
//   Byte                  BYTE                                          0..255
//   Integer (16-bit)      SHORT
//   Long                  LONG
//   Counter (AutoNumber)  INTEGER PRIMARY KEY AUTOINCREMENT when it is the table's whole primary key;
//                         otherwise COUNTER (the layer assigns max+1 on AddNew)
//   Single / Double       SINGLE / DOUBLE
//   Currency              CURRENCY
//   Date/Time             DATETIME                                      ISO-8601 text "yyyy-MM-ddTHH:mm:ss"
//   Long Binary (OLE)     BLOB
//
// - Required = NOT NULL. Default values with DEFAULT.
// - Quote every table and column name with double quotes ("Video Standards", "Frame Rate").
// - The index the original calls PrimaryKey is the table's PRIMARY KEY (...) clause (reported as index
//   "PrimaryKey", primary and unique). Every other index is created as
//   CREATE [UNIQUE] INDEX "<Table>|<IndexName>" ON "<Table>" ("col", ...) — SQLite index names are global
//   to a file while the original's are per table, so the layer shows only the part after "|" as the name.
// - A table recordset opened without an index walks rows in rowid (insertion) order, so do not declare
//   tables WITHOUT ROWID.

#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/recordset.h"
#include "platform/dao/tabledef.h"
#include "platform/dao/values.h"
#include "platform/dao/workspace.h"
