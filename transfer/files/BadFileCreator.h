#pragma once
// The rejected rows of an item: rows that could not be set into the writer or
// written are copied, as the source gave them, into a file beside the run.
// The row loop drives it through this base; the file form derives from it.
// Handing over a row never fails the run: the file side catches and logs its
// own failures.

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/runtime/Object.h"
#include "transfer/base/RowValue.h"
#include "transfer/read/BadFileName.h"

class TDataReader;
class TTxtWriter;

class TBadFileCreatorBase : public TObject {
 public:
  // Start of an item: no row rejected yet.
  virtual void StartCreate() = 0;
  // The reader's current row, every column as the reader's Value.
  virtual void WriteBadRow() = 0;
  // A row the writer reported after the reader had moved on, with the
  // values the writer kept for it.
  virtual void WriteBadValues(const TRowValues& AValues) = 0;
  // End of an item: closes the file, and removes it when no row reached it.
  virtual void EndCreate() = 0;
  // At least one row reached the file in the current item.
  virtual bool RowsWritten() const = 0;
  // Full name of the file, for the end-of-item notice.
  virtual QString FileName() const = 0;
  // Rows of the current item that could not be saved, and why.
  virtual int LostRows() const { return 0; }
  virtual QString LostReason() const { return QString(); }
};

// The rejected rows as a CSV file: every field in double quotes (inner
// quotes doubled, CR a blank, LF dropped, a NULL empty), comma-separated,
// CR LF line ends, UTF-8 with a byte-order mark, a header line only for a
// reader that has one. Each value is the source's: a text its characters
// (one that is no UTF-8 its own bytes), a number its text, a BLOB its bytes
// as upper-case hexadecimal pairs, as binary values cross the row protocol. The file is made on an item's first rejected row (an
// earlier file of the name moved to "<name>.bak") and removed at the end of
// an item that rejected none. Where the reader's file cannot be written, it
// goes to "<Documents>/Tandrel/" under the same file name. Failures of the
// file never stop the run: a file that cannot be made, or a row that cannot
// be written whole (a full disk), leaves the file as it was and makes the
// item's later rows lost too; they are counted (LostRows), and the first
// failure of an item is logged at error level on the "Global" logger.
class TBadFileCreator : public TBadFileCreatorBase {
 public:
  TBadFileCreator();
  ~TBadFileCreator() override;

  // For each item, after its reader opened: the file name, header flag and
  // columns of the reader (not owned).
  void Init(TDataReader* AReader);

  void StartCreate() override;
  void WriteBadRow() override;
  void WriteBadValues(const TRowValues& AValues) override;
  void EndCreate() override;
  bool RowsWritten() const override { return FRowsWritten; }
  QString FileName() const override { return FFileName; }
  int LostRows() const override { return FLostRows; }
  QString LostReason() const override { return FLostReason; }

  bool Opened() const { return FOpened; }

 private:
  void CreateFile();
  // The fallback folder when the reader's place cannot be written.
  void FixFileDir();
  void CloseFile();
  void DeleteIfEmpty();
  template <typename ValueAt>
  void WriteRow(ValueAt AValueAt);
  void SetFileValue(int AIndex, const TRowValue& AValue);
  // A row is lost; the item's first loss is logged with its reason.
  void Lose(const QString& AWhat, const std::exception& AError);

  QString FFileName;
  bool FRowsWritten = false;
  bool FOpened = false;
  bool FFailed = false;  // the item's file failed: its later rows are lost too
  int FLostRows = 0;
  QString FLostReason;
  TDataReader* FReader = nullptr;
  std::unique_ptr<TTxtWriter> FWriter;
  int FColumnCount = 0;
};
