#pragma once
// The destination table of a table destination: its name, the write mode,
// the key of Update and Upsert, and an optional SQL file written instead of
// the database.
//
// Session keys: "DestTable" (read, else the older "Table"); "LoadType" as a
// number (Append 0, Replace 1, Update 2, Upsert 3; a mode without a number,
// such as "Struct Only", writes no key; a missing key or a text reads as
// Append, an unknown number keeps the mode); "UpdateKey" (written for Update
// and Upsert only); "SaveToSqlFile"; "SqlToSqlEncoding".

#include <QString>

#include "transfer/base/DataConvertModel.h"

namespace LoadTypes {
inline const QString Append = QStringLiteral("Append");
inline const QString Replace = QStringLiteral("Replace");
inline const QString Update = QStringLiteral("Update");
inline const QString Upsert = QStringLiteral("Upsert");
// Set by a table-set destination: the table is created, no rows copied.
inline const QString StructOnly = QStringLiteral("Struct Only");
}  // namespace LoadTypes

class TDestTableOptions : public TDataConvertModel {
 public:
  // An empty write mode becomes "Replace" before it is written.
  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  // Table, write mode, key, SQL file and its encoding; not the schema copy.
  bool IsEqual(const TDataConvertModel& AOther) const override;

  // A copy of the schema options' schema, kept equal by the owner.
  QString DestSchema;
  QString DestTable;
  // Saving gives an empty mode its stored meaning, "Replace".
  mutable QString LoadType;
  QString UpdateKey;
  // Empty: write to the database.
  QString SaveToSqlFile;
  QString SqlToSqlEncoding;
  // The table this wizard made (New Table) or the run made for its item
  // ("To Be Created"), which no run has written yet: it holds no row. Not
  // stored; the next run into it takes it.
  QString CreatedTable;
};
