#pragma once
// Makes the transfer engine's SQLite classes creatable by their qualified
// names: the writer ("USqliteWriter.TSqliteWriter") and the date-format
// parser ("USqliteDateFormatParser.TSqliteDateFormatParser"). Called once at
// start-up; calling again is harmless.

void RegisterSqliteConvertClasses();
