#include "platform/db/SqlParamParser.h"

namespace {

bool IsNameChar(QChar c) {
  return c.isLetterOrNumber() || c == '_';
}

}  // namespace

DbEngine::TParsedSql ParseSqlParams(const QString& sql, DbEngine::TScriptDialect dialect) {
  DbEngine::TParsedSql parsed;
  // The common case of a long statement without parameters (a multi-row
  // INSERT of literals) costs one fast search.
  if (!sql.contains(QLatin1Char(':'))) return parsed;

  const bool mysql = dialect == DbEngine::TScriptDialect::MySQL;
  const QChar* text = sql.constData();
  const qsizetype n = sql.size();
  QStringList upperNames;
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text[i];
    if (c == '\'' || c == '"' || c == '`' || (c == '[' && !mysql)) {
      const QChar close = c == '[' ? QChar(']') : c;
      ++i;
      while (i < n) {
        if (mysql && text[i] == '\\' && c != '`') {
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
    } else if (c == ':' && i + 1 < n && IsNameChar(text[i + 1]) && (i == 0 || (!IsNameChar(text[i - 1]) && text[i - 1] != ':'))) {
      qsizetype end = i + 1;
      while (end < n && IsNameChar(text[end])) ++end;
      const QString name = sql.mid(i + 1, end - i - 1);
      const QString upper = name.toUpper();
      int index = int(upperNames.indexOf(upper));
      if (index < 0) {
        index = int(upperNames.size());
        upperNames.append(upper);
        parsed.ParamNames.append(name);
      }
      parsed.Placeholders.push_back({i, end - i, index});
      i = end;
    } else {
      ++i;
    }
  }
  return parsed;
}
