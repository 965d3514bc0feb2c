#pragma once
// Column types of a source table turned into column types of another
// database, through a small generic vocabulary: per source kind a table from
// the kind's type names to generic words, per destination kind a table from
// generic words to its type names. Sizes written after a type are carried
// over and then corrected by the destination's size rules. "other" is the
// generic word of everything unknown, and every destination table has it,
// so an unknown type never fails. A SQLite source is read by SQLite's own
// rules rather than its table, so that every declared name finds its word.
//
// Kinds are the lower-case words of DBKindOf (DBUtil.h): "access", "mssql",
// "oracle", "mysql", "db2", "postgres", "sqlite", "dbf". A name of any other
// kind leaves the previous selection; with no map selected ConvertType gives
// "" and ConvertTypes leaves the column out.

#include <QString>
#include <array>
#include <memory>

#include "dbaccess/schema/ColumnContent.h"
#include "foundation/StringList.h"
#include "platform/runtime/Object.h"

class TDBHelper;

class TDBFieldTypeMap : public TObject {
 public:
  static constexpr int KindCount = 8;
  // The kinds in the order of the map arrays.
  static const std::array<QString, KindCount>& Kinds();
  // The position of a kind word in Kinds(); -1 for any other word.
  static int KindIndex(const QString& AKind);

  TDBFieldTypeMap();
  ~TDBFieldTypeMap() override;
  TDBFieldTypeMap(const TDBFieldTypeMap&) = delete;
  TDBFieldTypeMap& operator=(const TDBFieldTypeMap&) = delete;

  void SetSourceDBType(const QString& ADBType);
  // Also makes the destination's dialect helper anew.
  void SetDestDBType(const QString& ADBType);
  // column=type items converted one by one and then adjusted as a whole by
  // the destination's dialect (MySQL: wide varchar rows become text); when
  // the two DB type names are the same text, a copy put through
  // FixSameDBTypes instead. Same columns, same order. AContents: what the
  // columns hold, where the source can tell (ConvertType).
  TStringList ConvertTypes(const TStringList& AFieldTypes, const TColumnContents* AContents = nullptr) const;
  // The destination type of one source type text; "" when a map is missing.
  // A SQLite type is read by SQLite's affinity rules and widened to what
  // AContent holds (SqliteTypeAffinity.h); null: its values are not known.
  QString ConvertType(const QString& AType, const TColumnContent* AContent = nullptr) const;
  // Corrects a destination type's size: missing sizes become 255, sizes the
  // destination cannot hold turn the type into its large-object type.
  QString ApplySizeRules(const QString& AType) const;
  // The few types a copy within one database kind must still rewrite.
  void FixSameDBTypes(TStringList& AFieldTypes) const;
  // The destination side's SQL Server major version; 12 without a
  // destination side. Raises when the server's version text has none.
  int GetSqlServerVersion() const;

  // source type base -> generic word, one per kind, in Kinds() order
  std::array<TStringList, KindCount> SourceMaps;
  // generic word -> destination type, one per kind, in Kinds() order
  std::array<TStringList, KindCount> DestMaps;
  const TStringList* SourceTypeMap = nullptr;  // borrowed from SourceMaps
  const TStringList* DestTypeMap = nullptr;    // borrowed from DestMaps
  QString SourceDBType;
  QString DestDBType;
  QString SourceKind;
  QString DestKind;
  std::unique_ptr<TDBHelper> DestDBHelper;

 private:
  // The generic word of a base type, with the kind's special cases; clears
  // AParams where a case drops them.
  QString GenericType(const QString& AType, const QString& ABase, QString& AParams) const;
  QString ConvertSqliteType(const QString& AType, const TColumnContent* AContent) const;
  // The sized destination type after the size rules, logged.
  QString DestinationType(const QString& ASourceType, const QString& ASizedType) const;
  // Old SQL Server versions know no (MAX) types: their older large types.
  static QString OldSqlServerType(const QString& AType);
};
