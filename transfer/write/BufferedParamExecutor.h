#pragma once
// The common road of the executors that collect typed rows and send them
// together (parameter arrays, the bulk loader): rows are kept with their
// parameter values until a batch is full, then run through one prepared
// INSERT ("insert into <table> (<fields>) values (:<param>, ...)", no date
// conversion) inside one transaction. Each value is bound as the SQL
// creator's judge makes it for a bare parameter (dates as databases read
// them). A row that fails is reported through the write-error handler with
// its own values; a failed commit reports the whole batch. Without a
// handler the first failure is raised.

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/dataset/UniParams.h"
#include "transfer/write/DBWriteExecutor.h"

class TBufferedParamExecutor : public TDBWriteExecutor {
 public:
  void Finish() override;
  void SendPending() override;
  int PendingRows() const override { return int(FRows.size()); }
  void WriteRow(int ARowIndex) override;
  // Failures read "<class>.SetValue <field>" CR LF + the message.
  void SetValue(int ARowIndex, int AFieldIndex, const TRowValue& AValue) override;

 protected:
  // Builds and prepares the INSERT; the subclass's Prepare calls it.
  void PrepareInsert(int ABatchSize);
  // The parameter's type before any value is set.
  virtual TFieldType ParamTypeOf(int AField) const;

 private:
  struct TRow {
    int Row = 0;
    TRowValues Values;
    std::vector<TUniParam> Params;
  };
  void Flush();

  QString FInsertSql;
  std::vector<TUniParam*> FQueryParams;  // in field order
  TRow FCurrent;
  QList<TRow> FRows;
};
