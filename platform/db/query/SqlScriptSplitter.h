#pragma once
// Splits a script into its statements. A statement ends at the delimiter
// (";") outside string literals, quoted names and comments. Both dialects
// know '...', "..." and `...`, "--" and "/* */" comments; SQLite also
// [names], and keeps a trigger body (CREATE TRIGGER ... BEGIN ...; END;)
// whole; MySQL also "#" comments, backslash escapes in literals,
// executable "/*! ... */" comments and the client's "DELIMITER xx" lines.
// Leading blanks, control characters and comments are dropped from each
// statement, and trailing blanks and control characters; a piece that holds
// nothing else is no statement.

#include <QString>
#include <QStringList>

#include "platform/db/engine/DbEngine.h"

QStringList SplitSqlScript(const QString& script, DbEngine::TScriptDialect dialect);
