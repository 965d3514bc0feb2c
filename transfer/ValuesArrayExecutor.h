#pragma once
// Writes Append and Replace rows as multi-row INSERT statements of literal
// values, 500 rows each (on MySQL "insert ignore", so rows whose keys are
// there already are left out instead of failing the statement). Each row's
// literal text is built value by value as its values arrive, so a value the
// literal builder refuses fails in SetValue and leaves nothing behind.
//
// When a batch fails, its rows are sent again one by one: every good row
// lands, and exactly the failing rows are reported through the write-error
// handler with their own values (without a handler the first failure is
// raised once the batch has been tried row by row). A batch runs on the
// server while the next one is built (sent without waiting, its answer read
// later on the same connection); its answer is taken before the next is
// sent, so a failure shows at the next batch or in Finish. What the server says
// about a batch that ran (rows left out as duplicates or for a key, values
// it changed) is read from its warnings, which cost a round trip only when
// there are some.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "transfer/DBWriteExecutor.h"
#include "transfer/WriteWarnings.h"

class TValuesArrayExecutor : public TDBWriteExecutor {
 public:
  static constexpr int RowsPerStatement = 500;

  ~TValuesArrayExecutor() override;

  void Prepare() override;
  void Finish() override;
  void SendPending() override;
  void WriteRow(int ARowIndex) override;
  void SetValue(int ARowIndex, int AFieldIndex, const QString& AValue) override;

  // "insert [ignore] into <table> (<fields>) \r\n  values".
  const QString& Head() const { return FHead; }

 private:
  struct TPendingRow {
    QString Position;
    QStringList Values;
    qsizetype TextStart = 0;  // the row's literal text in its batch's statement
    qsizetype TextLength = 0;
  };

  // Sends the pending rows as one statement that runs while the caller goes on.
  void Flush();
  // Waits for the batch that was sent last and deals with its answer.
  void CompleteSentBatch();
  void InspectWarnings(const std::vector<TPendingRow>& ARows, size_t AFirst, size_t ACount);
  // Runs one statement of ARows; false with AError set when it failed.
  bool Run(const QByteArray& ASql, const std::vector<TPendingRow>& ARows, size_t AFirst, size_t ACount,
           QString& AError);
  void RetryRowByRow(const std::vector<TPendingRow>& ARows, const QByteArray& AStatement, const QString& ABatchError);
  // Starts the statement of the next batch with the head.
  void StartBatch();

  QString FHead;
  QByteArray FHeadUtf8;
  bool FIgnoreMode = false;
  int FWrittenFields = 0;
  QString FRowText;         // the literal text of the row being built
  QStringList FRowValues;   // and its values
  // The statement of the batch being built, in UTF-8: the head, then the
  // rows, each CR LF + " (" ... ")", joined by ","; kept with its capacity
  // from batch to batch.
  QByteArray FPending;
  std::vector<TPendingRow> FRows;
  // The batch on its way to the server, kept for its answer.
  std::vector<TPendingRow> FSentRows;
  QByteArray FSentPending;
  QString FSentError;  // when it could not even be sent
  TWriteWarnings FWarnings;
};
