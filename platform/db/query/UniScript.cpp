#include "platform/db/query/UniScript.h"

#include <QSet>

#include "platform/db/query/SqlScriptSplitter.h"

namespace {

bool IsNameChar(QChar c) {
  return c.isLetterOrNumber() || c == '_';
}

}  // namespace

TUniScript::TUniScript(TUniConnection* connection) : FQuery(connection) {
  FQuery.SetUniDirectional(true);
}

void TUniScript::SetMacro(const QString& name, const QString& value) {
  FMacros.insert(name.toCaseFolded(), value);
}

const QString* TUniScript::MacroValue(const QString& name) const {
  const auto found = FMacros.constFind(name.toCaseFolded());
  return found == FMacros.cend() ? nullptr : &found.value();
}

QString TUniScript::ExpandMacros(const QString& text, QStringList* names) const {
  const bool backslashEscapes = Connection() && Connection()->ScriptDialect() == DbEngine::TScriptDialect::MySQL;
  QString result;
  QSet<QString> seen;  // the names listed, folded to one case
  const qsizetype n = text.size();
  qsizetype at = 0, copied = 0;
  while (at < n) {
    const QChar c = text.at(at);
    if (c == '\'' || c == '"' || c == '`') {
      for (++at; at < n; ++at) {
        if (backslashEscapes && text.at(at) == '\\') {
          ++at;
          continue;
        }
        if (text.at(at) == c) break;
      }
      ++at;
    } else if (c == '-' && at + 1 < n && text.at(at + 1) == '-') {
      while (at < n && text.at(at) != '\n') ++at;
    } else if (c == '/' && at + 1 < n && text.at(at + 1) == '*') {
      const qsizetype end = text.indexOf(QLatin1String("*/"), at + 2);
      at = end < 0 ? n : end + 2;
    } else if (c == '&' && at + 1 < n && text.at(at + 1) == '&') {
      at += 2;  // "&&" is an operator, or a substitution variable of its own
      while (at < n && IsNameChar(text.at(at))) ++at;
    } else if (c == '&' && at + 1 < n && IsNameChar(text.at(at + 1))) {
      qsizetype end = at + 1;
      while (end < n && IsNameChar(text.at(end))) ++end;
      const QString name = text.mid(at + 1, end - at - 1);
      if (names && !seen.contains(name.toCaseFolded())) {
        seen.insert(name.toCaseFolded());
        names->append(name);
      }
      if (const QString* value = MacroValue(name)) {
        result.append(QStringView(text).mid(copied, at - copied)).append(*value);
        copied = end;
      }
      at = end;
    } else {
      ++at;
    }
  }
  if (copied == 0) return text;
  result.append(QStringView(text).mid(copied));
  return result;
}

QStringList TUniScript::MacroNames() const {
  QStringList names;
  ExpandMacros(FSQL, &names);
  return names;
}

QStringList TUniScript::Statements() const {
  const DbEngine::TScriptDialect dialect =
      Connection() ? Connection()->ScriptDialect() : DbEngine::TScriptDialect::SQLite;
  return SplitSqlScript(ExpandMacros(FSQL, nullptr), dialect);
}

void TUniScript::Execute() {
  TUniConnection* connection = Connection();
  if (!connection) throw Exception("The script has no connection.");
  if (!connection->Connected()) throw Exception("The connection is not open.");
  if (FDataSet && !FDataSet->Connection()) FDataSet->SetConnection(connection);
  for (const QString& statement : Statements()) {
    try {
      DbEngine::TSession& session = connection->Session();
      TUniQuery& query = FDataSet && session.ReturnsRows(statement) ? *FDataSet : FQuery;
      query.SetSQL(statement);
      query.Execute();
      const bool gaveRows = query.Active();
      const qint64 rows = query.RowsAffected();
      if (&query == &FQuery) FQuery.Close();
      if (AfterExecute) AfterExecute(statement, rows, gaveRows);
    } catch (const Exception& error) {
      TErrorAction action = eaFail;
      if (OnError) OnError(error, statement, action);
      if (action == eaFail) throw Exception(statement + "\r\n" + error.Message());
      if (action == eaAbort) return;
      if (!connection->Connected()) throw Exception(statement + "\r\n" + error.Message());
    }
  }
}
