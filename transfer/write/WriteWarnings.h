#pragma once
// What the destination said about a write statement that ran without an
// error. MySQL answers INSERT IGNORE (and a non-strict session any write)
// with warnings instead of errors: a row left out as a duplicate, a row left
// out for a foreign key or a check, a value cut or replaced. Their number
// comes with the statement's answer, so a statement without warnings costs
// nothing more; only when there are some are they listed (one more
// statement) and told to the row loop through the write-error handler.

#include <QString>
#include <functional>
#include <memory>

class TDBHelper;
class TUniConnection;
class TUniQuery;
class TWriteErrorHandler;

class TWriteWarnings {
 public:
  TWriteWarnings();
  ~TWriteWarnings();
  TWriteWarnings(const TWriteWarnings&) = delete;
  TWriteWarnings& operator=(const TWriteWarnings&) = delete;

  // The connection the statements run on and its dialect (neither owned).
  // Nothing is inspected for a dialect that lists no warnings.
  void Setup(TUniConnection* AConnection, const TDBHelper* ADialect);
  bool Enabled() const { return !FShowSql.isEmpty(); }

  // Position text of the statement's row k (1-based), for the log lines.
  using TPositionOf = std::function<QString(int AStatementRow)>;
  // After AStatement ran a write of ARowCount rows. AIgnoreMode: rows the
  // statement did not insert were left out on purpose (INSERT IGNORE), so
  // ARowCount minus the rows affected is the number left out. With a null
  // handler the warnings are only logged.
  void Inspect(const TUniQuery& AStatement, int ARowCount, bool AIgnoreMode, const TPositionOf& APositionOf,
               TWriteErrorHandler* AHandler);
  // The same from the warning count and the rows affected of the answer.
  void Inspect(int AWarningCount, qint64 ARowsAffected, int ARowCount, bool AIgnoreMode,
               const TPositionOf& APositionOf, TWriteErrorHandler* AHandler);

 private:
  struct TWarning {
    QString Level;
    int Code = 0;
    QString Message;
  };
  QList<TWarning> ReadWarnings();

  TUniConnection* FConnection = nullptr;
  const TDBHelper* FDialect = nullptr;
  QString FShowSql;
  std::unique_ptr<TUniQuery> FShowQuery;
  bool FLimitRaised = false;
};
