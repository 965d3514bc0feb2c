#pragma once
// A table structure bound to one side's database objects: it takes its
// database type from the side and fills itself from the live table.

#include "transfer/write/TableStruct.h"

class TDBObjectFactory;

class TDBTableStruct : public TTableStruct {
 public:
  // Not owned; also sets the structure's database type.
  void SetDBObjectFactory(TDBObjectFactory* AFactory);
  TDBObjectFactory* DBObjectFactory() const { return FFactory; }
  // The database type texts, every column, the fields to write and their
  // field types of Schema.Table.
  void FillStruct();
  // Every column, the fields to write, their field types and, for the
  // columns taken as they are from a table, the types that table declares.
  void FillStructBySql(const QString& ASql);
  // The names and field types of ASql's result columns become every column,
  // the fields to write and their types; a column without a database type
  // text gets the type its table declares, where the engine tells it. The
  // driver's error passes through when the statement fails, the
  // duplicate-name error when two columns share a name.
  void FetchFieldNamesAndTypes(const QString& ASql);

 private:
  TDBObjectFactory* FFactory = nullptr;
};
