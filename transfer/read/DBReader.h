#pragma once
// The base of readers over a database table or query: what the source
// options fill in before Open (kind, statement, schema and table), the record
// count and column names the opened reader found, and the texts that name
// the source.

#include <QString>
#include <QStringList>

#include "transfer/base/DataReader.h"

class TLobConvertOptions;

inline const QString ReaderKindTable = QStringLiteral("Table");
inline const QString ReaderKindQuery = QStringLiteral("Query");

class TDBReader : public TDataReader {
 public:
  int RecordCount() override { return FRecordCount; }
  int FieldCount() override { return int(FFieldNames.size()); }
  // "From Table: [<schema>.]<table>" for a table, "From Query: <statement>"
  // for anything else.
  QString Desc() override;
  // <documents>/Tandrel/<table in lower case>_bad.csv; the folder is made
  // when missing. A query without a table name gets "_bad.csv".
  QString BadFileName() override;

  // Rows the driver fetches at a time.
  virtual void SetFetchRows(int ACount) = 0;
  virtual int GetFetchRows() = 0;

  QString Kind;                                    // ReaderKindTable or ReaderKindQuery
  TLobConvertOptions* LobOptions = nullptr;        // not owned; may be null
  QString SqlText;                                 // the statement Open runs
  QString SchemaName;                              // may be empty
  QString TableName;

 protected:
  int FRecordCount = 0;  // -1 when it cannot be told
  QStringList FFieldNames;
};
