#pragma once
// The catalogue of a connection as a dataset. Kinds and their columns:
// - "Tables": TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE (SQLite
//   "TABLE" or "VIEW"; MySQL "BASE TABLE", "VIEW", "SYSTEM VIEW");
// - "Columns": TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME,
//   COLUMN_POSITION, DATA_TYPE (the type name without its size),
//   DATA_LENGTH, DATA_PRECISION, DATA_SCALE (NULL when the type has none),
//   NULLABLE (1 or 0), DEFAULT_VALUE (as the database shows it);
// - "Indexes": TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, INDEX_CATALOG,
//   INDEX_SCHEMA, INDEX_NAME, UNIQUE (1 or 0);
// - "IndexColumns": the index columns above, then COLUMN_NAME,
//   COLUMN_POSITION, SORT_ORDER ("ASC" or "DESC"), in index order.
// Restrictions TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE and
// INDEX_NAME narrow the listing (exact names; an empty value narrows
// nothing). SQLite's schema defaults to "main"; MySQL's schema is a
// database, by default the connection's.

#include "platform/db/connection/UniConnection.h"
#include "platform/db/dataset/UniDataSet.h"

class TUniMetaData : public TUniDataSet, private TUniConnectionClient {
 public:
  explicit TUniMetaData(TUniConnection* connection = nullptr);
  ~TUniMetaData() override;

  TUniConnection* Connection() const { return FConnection; }
  void SetConnection(TUniConnection* connection);
  void SetMetaDataKind(const QString& kind) { FKind = kind; }
  TProviderOptions& Restrictions() { return FRestrictions; }

  void Open();

 private:
  void ConnectionClosing() override { Close(); }
  void ConnectionFreed() override;

  TUniConnection* FConnection = nullptr;
  QString FKind;
  TProviderOptions FRestrictions;
};
