#include "platform/db/query/SqlParamParser.h"

#include <QHash>

namespace {

bool IsNameChar(QChar c) {
  return c.isLetterOrNumber() || c == '_';
}

bool IsParamStart(const QString& sql, qsizetype colon) {
  return colon + 1 < sql.size() && IsNameChar(sql.at(colon + 1)) &&
         (colon == 0 || (!IsNameChar(sql.at(colon - 1)) && sql.at(colon - 1) != ':'));
}

bool HasParamCandidate(const QString& sql) {
  for (qsizetype at = sql.indexOf(QLatin1Char(':')); at >= 0; at = sql.indexOf(QLatin1Char(':'), at + 1))
    if (IsParamStart(sql, at)) return true;
  return false;
}

bool HasEngineMarkerCandidate(const QString& sql) {
  return sql.contains(QLatin1Char('?')) || sql.contains(QLatin1Char('@')) || sql.contains(QLatin1Char('$'));
}

// The length of SQLite's own parameter marker at "at" ("?", "?NNN",
// "@name", "$name"), 0 when none starts there.
qsizetype EngineMarkerLength(const QString& sql, qsizetype at) {
  const QChar c = sql.at(at);
  qsizetype end = at + 1;
  if (c == '?') {
    while (end < sql.size() && sql.at(end).isDigit()) ++end;
    return end - at;
  }
  if (c != '@' && c != '$') return 0;
  // "$" may stand inside a name.
  if (at > 0 && (IsNameChar(sql.at(at - 1)) || sql.at(at - 1) == '$')) return 0;
  while (end < sql.size() && IsNameChar(sql.at(end))) ++end;
  return end > at + 1 ? end - at : 0;
}

}  // namespace

DbEngine::TParsedSql ParseSqlParams(const QString& sql, DbEngine::TScriptDialect dialect) {
  DbEngine::TParsedSql parsed;
  // The common case of a long statement without parameters (a multi-row
  // INSERT of literals, where colons stand in times such as '12:30') costs
  // a fast search for colons that could start a name.
  const bool mysql = dialect != DbEngine::TScriptDialect::SQLite;
  if (!HasParamCandidate(sql) && (mysql || !HasEngineMarkerCandidate(sql))) return parsed;

  const bool backslashEscapes = dialect == DbEngine::TScriptDialect::MySQL;
  const QChar* text = sql.constData();
  const qsizetype n = sql.size();
  QHash<QString, int> indexOfName;  // by the name folded to one case
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text[i];
    if (c == '\'' || c == '"' || c == '`' || (c == '[' && !mysql)) {
      const QChar close = c == '[' ? QChar(']') : c;
      ++i;
      while (i < n) {
        if (backslashEscapes && text[i] == '\\' && c != '`') {
          i += 2;
          continue;
        }
        if (text[i] == close) {
          // A doubled quote stands for one and does not end the literal.
          if (close != ']' && i + 1 < n && text[i + 1] == close) {
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      ++i;
    } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
      while (i < n && text[i] != '\n') ++i;
    } else if (c == '#' && mysql) {
      while (i < n && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
    } else if (c == ':' && IsParamStart(sql, i)) {
      qsizetype end = i + 1;
      while (end < n && IsNameChar(text[end])) ++end;
      const QString name = sql.mid(i + 1, end - i - 1);
      const QString key = name.toCaseFolded();
      int index = indexOfName.value(key, -1);
      if (index < 0) {
        index = int(parsed.ParamNames.size());
        indexOfName.insert(key, index);
        parsed.ParamNames.append(name);
      }
      parsed.Placeholders.push_back({i, end - i, index});
      i = end;
    } else if (const qsizetype length = mysql ? 0 : EngineMarkerLength(sql, i)) {
      const QString marker = sql.mid(i, length);
      if (!parsed.EngineMarkers.contains(marker)) parsed.EngineMarkers.append(marker);
      i += length;
    } else {
      ++i;
    }
  }
  return parsed;
}
