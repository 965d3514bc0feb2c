#pragma once
// Makes the SQLite classes creatable by their qualified names: the database
// layer's SQLite provider ("SQLiteUniProvider.TSQLiteUniProvider"), the table
// creator, the dialect helper and the dictionary. Called once at start-up;
// calling again is harmless.

void RegisterSqliteDBClasses();
