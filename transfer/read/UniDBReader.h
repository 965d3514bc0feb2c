#pragma once
// The source reader of every database conversion: a forward-only cursor over
// a statement on the source connection that hands each value over as the
// engine stores it (FilteredRowValue): an integer, a real, a text (its bytes
// kept where they are no UTF-8) or a BLOB, whatever type the column declares,
// so that a BOOLEAN column's numbers, a DATETIME column's texts and a TEXT
// column's BLOBs stay what they are. As text (Value, FilteredValue) a value
// reads as TRowValue::Text writes it, but binary strings (ftBytes,
// ftVarBytes) as upper-case hexadecimal pairs. Rows are fetched in blocks of
// the fetch-row count; the result is never held whole.
//
// Open runs the statement as a script (its last result set is read) after
// counting its rows; OpenFirst runs a table's statement limited to its first
// rows, for previews.
//
// A failure of the reading names the row it could not read, the table or
// query and its database: "Reading Row 1699 of table \"t\" in <file>
// failed: <message>" (Open's: "... failed before its first row: ...").
//
// Asked to read ahead (the row loop asks, SetReadAhead), Open reads the rows
// on a thread of its own while the caller works on those before them
// (TRowReadAhead), where the connection's engine allows it (SQLite) and no
// large object goes to a file of its own: the connection is busy for
// anything else until Close.

#include <QString>
#include <memory>
#include <vector>

#include "platform/db/dataset/Field.h"
#include "transfer/read/DBReader.h"

class TDBHelper;
class TUniConnection;
class TUniQuery;
class TUniScript;

class TUniDBReader : public TDBReader {
 public:
  TUniDBReader();
  ~TUniDBReader() override;
  TUniDBReader(const TUniDBReader&) = delete;
  TUniDBReader& operator=(const TUniDBReader&) = delete;

  void Open() override;
  void Close() override;
  void OpenFirst(int ACount) override;
  void GotoIndex(int AIndex) override;
  bool HasNext() override;
  void Next() override;
  QString FieldName(int AIndex) override;
  QString Value(int AIndex) override;
  // As Value, except that under BLOB-unload options with separate files a
  // large object is written to its file and the file's name handed over.
  QString FilteredValue(int AIndex) override;
  TRowValue FilteredRowValue(int AIndex) override;
  TRowValue RowValue(int AIndex) override;
  void SetReadAhead(bool AOn) override { FReadAheadAsked = AOn; }
  void SetFetchRows(int ACount) override;
  int GetFetchRows() override;

  // The record count: the query's own count when the dialect allows it,
  // else "select count(1) from (<statement>) a"; -1 when neither works.
  virtual void CountRecords();
  // Binds the reader to the source connection (not owned).
  virtual void SetConnection(TUniConnection* AConnection);
  TUniConnection* Connection() const { return FConnection; }
  TUniQuery* Query() const { return FQuery.get(); }

 private:
  enum class TValueKind { Plain, Bytes, Lob };
  class TThreadRead;

  std::unique_ptr<TUniQuery> NewQuery() const;
  void TakeColumns();
  bool UnloadsBlobs() const;
  void StartReadAhead();
  // The table or query and where it is, for a failure's text: "table \"t\"
  // in <file>" for SQLite, "... in database <db> on <server>" otherwise.
  QString SourceText() const;
  void CheckColumn(int AIndex) const;
  TRowValue StoredValue(int AIndex, bool AFiltered);
  static TRowValue RowValueOf(const TField::TStored& AStored);
  QString ValueText(int AIndex, bool AFiltered);
  QString UnloadBlob(int AIndex);

  TUniConnection* FConnection = nullptr;
  std::unique_ptr<TUniQuery> FQuery;
  std::unique_ptr<TUniScript> FScript;
  std::unique_ptr<TDBHelper> FDialect;
  std::vector<TValueKind> FKinds;  // per column of the open query
  QStringList FColumnNames;        // of the open query
  bool FReadAheadAsked = false;
  bool FHasRow = false;            // while reading ahead: a current row exists
  // Last: freed first, so that its thread ends before the query goes.
  std::unique_ptr<TThreadRead> FThreadRead;
};
