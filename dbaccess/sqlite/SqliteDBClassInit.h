#pragma once
// Makes the SQLite classes creatable by their qualified names, in this order:
// the database layer's SQLite provider ("SQLiteUniProvider.TSQLiteUniProvider"), the logon
// form, the logon option, the table creator, the dialect helper and the
// dictionary. Called once at start-up; calling again is harmless.

void RegisterSqliteDBClasses();
