#pragma once
// Runs a text of several statements on a connection, one after the other
// (split by SplitSqlScript). A statement that gives rows runs on DataSet
// when one is set, so the last such result stays open there; every other
// statement runs on the script's own query.
//
// Macros: "&name" outside literals and comments is replaced by the value
// given with SetMacro; a macro without a value stays as written.
//
// When a statement fails, OnError gets the driver's error and the
// statement, and chooses: eaFail (the default) raises the statement text +
// CR LF + the driver's message and stops; eaAbort stops without an error;
// eaContinue goes on with the next statement. OnError may also raise its
// own exception, which then ends Execute.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"

enum TErrorAction { eaFail, eaAbort, eaContinue };

class TUniScript {
 public:
  using TErrorHandler = std::function<void(const Exception& error, const QString& statement, TErrorAction& action)>;
  // After each statement that ran: its text, the rows it changed (-1 when
  // unknown) and whether it gave rows.
  using TAfterExecuteHandler = std::function<void(const QString& statement, qint64 rowsAffected, bool gaveRows)>;

  explicit TUniScript(TUniConnection* connection = nullptr);

  TUniConnection* Connection() const { return FQuery.Connection(); }
  void SetConnection(TUniConnection* connection) { FQuery.SetConnection(connection); }
  const QString& SQL() const { return FSQL; }
  void SetSQL(const QString& sql) { FSQL = sql; }
  // Not owned.
  TUniQuery* DataSet() const { return FDataSet; }
  void SetDataSet(TUniQuery* dataSet) { FDataSet = dataSet; }

  // The macro names of the text, each once, in order of first use.
  QStringList MacroNames() const;
  void SetMacro(const QString& name, const QString& value);
  void ClearMacros() { FMacros.clear(); }

  TErrorHandler OnError;
  TAfterExecuteHandler AfterExecute;

  void Execute();
  // The statements Execute would run, macros replaced.
  QStringList Statements() const;
  // The whole text with its macros replaced.
  QString ExpandedSQL() const { return ExpandMacros(FSQL, nullptr); }

 private:
  QString ExpandMacros(const QString& text, QStringList* names) const;

  QString FSQL;
  TUniQuery FQuery;
  TUniQuery* FDataSet = nullptr;
  const QString* MacroValue(const QString& name) const;

  QHash<QString, QString> FMacros;  // values by the name folded to one case
};
