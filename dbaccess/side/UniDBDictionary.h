#pragma once
// The dictionary over the database layer's own connection: table and view
// lists from the "Tables" listing, the connection key, and queries bound to
// the connection.

#include <memory>

#include "dbaccess/side/DBDictionary.h"

class TUniQuery;

class TUniDBDictionary : public TDBDictionary {
 public:
  QString GetConnectionKey() const override;
  // The "TABLE" entries of the listing.
  TStringList GetTables(const QString& ASchema) override;
  TStringList GetViews(const QString& ASchema) override;

  // A new query on the connection; the caller frees it.
  std::unique_ptr<TUniQuery> NewQuery() const;
  // The names of the schema's tables of that type, in the listing's order.
  TStringList GetTableList(const QString& ASchema, const QString& ATableType);
};
