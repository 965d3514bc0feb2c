#pragma once
// What the destination said about a write statement beyond its answer. A
// statement that ran may still have stored a value changed, with a warning
// or a note only: MySQL in strict mode trims a varchar's extra trailing
// blanks and rounds a decimal with a Note 1265, and a table without
// transactions takes the rows after the first of a statement as they can be
// stored. Their number comes with the statement's answer, so a statement
// without any costs nothing more; only when there are some are they listed
// (one more statement) and judged by the dialect. For a statement that
// failed part-way, the row at which it stopped is asked of the server.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TDBHelper;
class TUniConnection;
class TUniQuery;
class TWriteErrorHandler;

class TWriteWarnings {
 public:
  // A value the server changed: the statement's row (from 1; 0 when the
  // server did not say) and the server's own text.
  struct TChange {
    int Row = 0;
    QString ServerText;
  };
  struct TChanges {
    QList<TChange> Listed;
    // Warnings beyond those the server listed, each taken as a change.
    int Unlisted = 0;
    bool Any() const { return !Listed.isEmpty() || Unlisted > 0; }
    // The server's text of the first change; empty when there is none.
    QString FirstText() const;
  };

  TWriteWarnings();
  ~TWriteWarnings();
  TWriteWarnings(const TWriteWarnings&) = delete;
  TWriteWarnings& operator=(const TWriteWarnings&) = delete;

  // The connection the statements run on and its dialect (neither owned).
  // Nothing is inspected for a dialect that lists no warnings.
  void Setup(TUniConnection* AConnection, const TDBHelper* ADialect);
  bool Enabled() const { return !FShowSql.isEmpty(); }

  // The changes among the warnings of the statement of ARowCount rows that
  // just ran with AWarningCount warnings (-1: not known, they are listed
  // whatever their number).
  TChanges Read(int AWarningCount, int ARowCount);

  // Position text of the statement's row k (from 1; 0 for the whole
  // statement), for the log lines.
  using TPositionOf = std::function<QString(int AStatementRow)>;
  // The changes told to AHandler as values changed; with a null handler
  // they are only logged.
  static void Report(const TChanges& AChanges, const TPositionOf& APositionOf, TWriteErrorHandler* AHandler);

  // Where a failed statement stopped, as the server tells it.
  struct TFailure {
    bool Told = false;  // the server answered
    int Row = 0;        // the statement's row (from 1); 0 when not told
    // Where in a stored program (a trigger) the error came up, as the
    // server names it; empty for an error of the statement itself.
    QString Trace;
  };
  // After a statement of ARowCount rows failed with AErrorCode, before any
  // other statement.
  TFailure FailureOf(int AErrorCode, int ARowCount);
  // The row (from 1) at which it stopped; 0 when the server does not tell.
  int FailedRow(int AErrorCode, int ARowCount) { return FailureOf(AErrorCode, ARowCount).Row; }

  // One condition (a warning or a note) of a statement, with its row (from
  // 1; 0 when the server did not tell).
  struct TCondition {
    int Code = 0;
    int Row = 0;
    QString Text;
  };
  // Every condition of the statement that just ran, before any other
  // statement; false when the server cannot list them with their rows.
  bool ReadConditions(QList<TCondition>& AConditions);

 private:
  TUniConnection* FConnection = nullptr;
  const TDBHelper* FDialect = nullptr;
  QString FShowSql;
  std::unique_ptr<TUniQuery> FShowQuery;
  bool FLimitRaised = false;
};
