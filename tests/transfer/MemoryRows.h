#pragma once
// In-memory ends of the row protocol for tests of the row loop: a reader over
// a table of texts, a writer that keeps what it receives (and can send rows
// in batches), rejected rows kept in a list, and a convert item that wires
// them together. Failures are injected per row and column.

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <optional>
#include <utility>

#include "foundation/LogAppender.h"
#include "platform/runtime/Exception.h"
#include "transfer/base/DataReader.h"
#include "transfer/base/DataWriter.h"
#include "transfer/files/BadFileCreator.h"
#include "transfer/session/ConvertItem.h"

namespace MemoryRows {

using Table = QList<QStringList>;

// Rows "r<row>c<col>" for rows 1..rowCount and columns 0..columnCount-1.
inline Table NumberedRows(int rowCount, int columnCount) {
  Table rows;
  for (int r = 1; r <= rowCount; ++r) {
    QStringList row;
    for (int c = 0; c < columnCount; ++c) row << QString("r%1c%2").arg(r).arg(c);
    rows << row;
  }
  return rows;
}

class TMemoryReader : public TDataReader {
 public:
  TMemoryReader(QStringList names, Table rows) : Names(std::move(names)), Rows(std::move(rows)) {}

  void Open() override {
    Calls << "Open";
    FRowIndex = 1;
  }
  void Close() override { Calls << "Close"; }
  void GotoIndex(int AIndex) override {
    Calls << QString("GotoIndex(%1)").arg(AIndex);
    FRowIndex = AIndex;
  }
  bool HasNext() override { return FRowIndex >= 1 && FRowIndex <= Rows.size(); }
  void Next() override {
    if (RowDelayMs > 0) QThread::msleep(RowDelayMs);
    ++FRowIndex;
    if (FRowIndex == BreaksAt) throw Exception(QStringLiteral("database disk image is malformed"));
  }
  QString FieldName(int AIndex) override { return Names.at(AIndex); }
  QString Value(int AIndex) override {
    if (FailRead && FailRead(FRowIndex, AIndex)) throw Exception(QString("cannot read column %1").arg(AIndex));
    return Rows.at(FRowIndex - 1).at(AIndex);
  }
  int RecordCount() override { return Count.value_or(int(Rows.size())); }
  int FieldCount() override { return int(Names.size()); }
  bool IsCountUnknown() override { return CountUnknown; }
  QString Desc() override { return "From Memory: " + QString::number(Rows.size()) + " rows"; }
  QString BadFileName() override { return "/tmp/memory_bad.csv"; }

  QStringList Names;
  Table Rows;
  std::optional<int> Count;  // what RecordCount reports, when not the row count
  bool CountUnknown = false;
  int RowDelayMs = 0;
  std::function<bool(int row, int column)> FailRead;
  int BreaksAt = 0;   // moving to this row raises, as a corrupt page does
  QStringList Calls;  // Open, GotoIndex, Close
};

class TMemoryWriter : public TDataWriter {
 public:
  explicit TMemoryWriter(QStringList names) : Names(std::move(names)) {}

  QStringList FieldNames() override { return Names; }
  void BeforeWork() override {
    Calls << "BeforeWork";
    if (!BeforeWorkError.isEmpty()) throw Exception(BeforeWorkError);
  }
  void AfterWork() override {
    Calls << "AfterWork";
    if (!Pending.isEmpty()) Flush();
    if (!AfterWorkError.isEmpty()) throw Exception(AfterWorkError);
  }
  void SendPending() override {
    Calls << "SendPending";
    if (!Pending.isEmpty()) Flush();
  }
  void BeginRow() override {
    ++RowNumber;
    Current = QStringList();
    if (LogRows) Calls << "BeginRow";
  }
  void SetValue(int AIndex, const QString& AValue) override {
    if (LogRows) Calls << QString("SetValue(%1,%2)").arg(AIndex).arg(AValue);
    if (RejectValue && RejectValue(RowNumber, AIndex)) throw Exception("value refused: " + AValue);
    Current << AValue;
  }
  void Write() override {
    if (LogRows) Calls << "Write";
    ++WriteCalls;
    if (OnWrite) OnWrite(RowNumber);
    if (RejectWrite && RejectWrite(RowNumber)) throw Exception(QString("row %1 refused").arg(RowNumber));
    if (BatchSize == 0) {
      Written << Current;
      return;
    }
    // Sent later: keep the row with its position and number.
    Pending << PendingRow{RowNumber, WriteErrorHandler() ? WriteErrorHandler()->CurrentPositionText() : QString(),
                          Current};
    if (Pending.size() == BatchSize) Flush();
  }
  QString Desc() override { return "To Memory"; }

  QStringList Names;
  Table Written;  // rows that landed
  QStringList Calls;
  bool LogRows = false;  // also log BeginRow, SetValue and Write
  int WriteCalls = 0;
  int RowNumber = 0;  // rows begun so far, from 1
  std::function<bool(int row, int column)> RejectValue;
  std::function<bool(int row)> RejectWrite;
  std::function<void(int row)> OnWrite;
  QString BeforeWorkError, AfterWorkError;
  // Batches: rows are sent when BatchSize are pending and in AfterWork; a row
  // for which FailInBatch holds does not land when its batch is sent.
  int BatchSize = 0;
  std::function<bool(int row)> FailInBatch;
  // A row of a batch for which ChangeInBatch holds lands with a value the
  // destination changed.
  std::function<bool(int row)> ChangeInBatch;

 private:
  struct PendingRow {
    int Number;
    QString Position;
    QStringList Values;
  };
  void Flush() {
    const QList<PendingRow> batch = std::exchange(Pending, {});
    for (const PendingRow& row : batch) {
      if (!FailInBatch || !FailInBatch(row.Number)) {
        Written << row.Values;
        if (ChangeInBatch && ChangeInBatch(row.Number) && WriteErrorHandler())
          WriteErrorHandler()->ValueChanged(row.Position, "Warning 1265: Data truncated for column 'name' at row 1");
        continue;
      }
      const QString message = QString("batch row %1 refused").arg(row.Number);
      if (!WriteErrorHandler()) throw Exception(message);
      WriteErrorHandler()->DeferredWriteError(row.Position, RowValuesOf(row.Values), message);
    }
  }
  QStringList Current;
  QList<PendingRow> Pending;
};

class TMemoryBadRows : public TBadFileCreatorBase {
 public:
  void Init(TDataReader* AReader) { FReader = AReader; }
  void StartCreate() override {
    ++Starts;
    FRowsWritten = false;
  }
  void WriteBadRow() override {
    TRowValues row;
    for (int i = 0; i < FReader->FieldCount(); ++i) row << FReader->RowValue(i);
    WriteBadValues(row);
  }
  void WriteBadValues(const TRowValues& AValues) override {
    Rows << RowValueTexts(AValues);
    FRowsWritten = true;
  }
  void EndCreate() override { ++Ends; }
  bool RowsWritten() const override { return FRowsWritten; }
  QString FileName() const override { return "/tmp/memory_bad.csv"; }

  Table Rows;
  int Starts = 0, Ends = 0;

 private:
  TDataReader* FReader = nullptr;
  bool FRowsWritten = false;
};

class TMemoryConvertItem : public TConvertItemBase {
 public:
  TMemoryConvertItem(TMemoryReader* AReader, TMemoryWriter* AWriter, TMemoryBadRows* ABadRows)
      : Reader(AReader), Writer(AWriter), BadRows(ABadRows) {}

  void Prepare() override {
    ++Prepares;
    if (!PrepareError.isEmpty()) throw Exception(PrepareError);
  }
  void DoAfterDataReaderOpen() override {
    if (BadRows) BadRows->Init(Reader);
  }
  TDataReader* DataReader() const override { return Reader; }
  TDataWriter* DataWriter() const override { return Writer; }
  TBadFileCreatorBase* BadFileCreator() const override { return BadRows; }
  int ErrorsToAllow() const override { return Errors; }
  bool SharedDest() const override { return Shared; }
  bool IsFirstItem() const override { return First; }
  bool IsLastItem() const override { return Last; }

  TMemoryReader* Reader;
  TMemoryWriter* Writer;
  TMemoryBadRows* BadRows;
  int Errors = 0;
  bool Shared = false, First = true, Last = true;
  int Prepares = 0;
  QString PrepareError;
};

// Keeps every line logged while attached.
class TMemoryLogAppender : public TLogAppender {
 public:
  void Append(const QString& text) override { Lines << text; }
  QStringList Lines;
};

}  // namespace MemoryRows
