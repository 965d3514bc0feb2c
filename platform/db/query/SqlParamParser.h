#pragma once
// Finds the named parameters (":name") of a statement's text. Text inside
// string literals, quoted names and comments is skipped, so a time such as
// '12:30' is never taken for a parameter; "::" and ":=" are not parameters
// either. Names compare without regard to case; a name used twice is one
// parameter. In SQLite text the engine's own markers are listed too.

#include <QString>

#include "platform/db/engine/DbEngine.h"

DbEngine::TParsedSql ParseSqlParams(const QString& sql, DbEngine::TScriptDialect dialect);
