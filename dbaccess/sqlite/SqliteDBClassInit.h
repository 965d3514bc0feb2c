#pragma once
// Makes the SQLite classes creatable by their qualified names: the
// database layer's SQLite provider ("SQLiteUniProvider.TSQLiteUniProvider"),
// the logon form, the logon option and the dialect helper. Called once at
// start-up; calling again is harmless.

void RegisterSqliteDBClasses();
