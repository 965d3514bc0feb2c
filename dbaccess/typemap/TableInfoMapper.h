#pragma once
// The definition of a destination table made from a live source table: the
// source's definition as its dictionary reads it, every column type
// converted by the type map, and default values, key marks and indexes
// adjusted to what the destination database accepts. Column names stay as
// the source has them.
//
// Column types hold every value the source column holds (the type map, fed
// with what the source's columns hold where it can tell); a key or UNIQUE
// column of text becomes a varchar as long as its longest value (which the
// MySQL table creator makes compare byte for byte), so the destination
// takes exactly the rows the source has.
//
// Default values travel as the source holds them: a literal stays that
// literal (a date's too), NULL stays NULL (no default), a source boolean
// keeps its truth value, and a current-time default in any dialect's
// spelling becomes the destination dialect's current-time default.

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

#include "dbaccess/typemap/DBFieldTypeMap.h"
#include "platform/runtime/Object.h"

class TTableInfo;

class TTableInfoMapper : public TObject {
 public:
  TTableInfoMapper();
  ~TTableInfoMapper() override;

  // A new definition, the caller's. The source definition always comes from
  // the source side's dictionary; ASourceDBType only selects the rules.
  // Database errors (a missing table) raise with the database's message.
  std::unique_ptr<TTableInfo> Map(const QString& ASourceDBType, const QString& ASourceSchema,
                                  const QString& ASourceTable, const QString& ADestDBType,
                                  const QString& ADestSchema, const QString& ADestTable);
  // A default as the database shows it reduced to its value: the literal
  // inside quotes or parentheses, casts and national-string marks dropped;
  // a current-time default becomes the destination's (CURRENT_TIMESTAMP).
  QString SimplifyDefaultValue(const QString& AValue) const;

  QString SourceDBType;
  QString DestDBType;
  QString SourceKind;
  QString DestKind;
  std::unique_ptr<TDBFieldTypeMap> FieldTypeMap;
  // What the last Map could not give the destination of the source's
  // definition (a key or index left out, and why), one line each for the
  // run's log.
  QStringList Notes;

 private:
  void ConvertDefaultValuesBySourceDBType(TTableInfo& AInfo) const;
  void ConvertFieldTypes(TTableInfo& AInfo, const TColumnContents& AContents);
  void AdjustKeyFieldTypes(TTableInfo& AInfo) const;
  void ConvertDefaultValuesByDestDBType(TTableInfo& AInfo) const;
  void DemoteKeyHoldingNulls(TTableInfo& AInfo, const TColumnContents& AContents) const;
  // Key and UNIQUE columns made indexable in the destination.
  void FitIndexedColumnTypes(TTableInfo& AInfo, const TColumnContents& AContents);
  void RemoveUnsupportedIndexes(TTableInfo& AInfo);
  // Whether the destination can hold an index on a column of type AType.
  bool CanIndex(const QString& AType) const;

  // Why a key or UNIQUE index (its columns joined by ",") cannot be made.
  QHash<QString, QString> FLeftOutReasons;
};
