#pragma once
// The table a writer fills (or a source delivers): its fields in column
// order, each field's TFieldType and database type text, date formats,
// NULL-IF values, the write mode and the update key, and the date parser of
// the table's database kind. The statement builder and the executors read it
// for every statement; the destination options fill it before each run; file
// sources guess its types from sample rows.
//
// Names are looked up without regard to case throughout.

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/StringMap.h"
#include "platform/db/engine/FieldType.h"
#include "platform/runtime/Object.h"

class TDateFormatParser;

// Field name -> TFieldType, in the order the names were added.
class TFieldTypeDictionary {
 public:
  // Raises "Duplicate field name: <name>" when the name is there already.
  void Add(const QString& AName, TFieldType AType);
  void SetValue(const QString& AName, TFieldType AType);
  // Raises "Field type not found: <name>" when the name is missing.
  TFieldType Value(const QString& AName) const;
  // AType unchanged and false when the name is missing.
  bool TryGetValue(const QString& AName, TFieldType& AType) const;
  bool Contains(const QString& AName) const;
  const QStringList& Names() const { return FNames; }
  int Count() const { return int(FNames.size()); }
  bool IsEmpty() const { return FNames.isEmpty(); }
  void Clear();

 private:
  QStringList FNames;
  QHash<QString, TFieldType> FTypes;  // by upper-case name
};

class TTableStruct : public TObject {
 public:
  // "auto detect" in any case: the format is detected from sample rows.
  static const QString AutoDetectFormat;

  TTableStruct();
  ~TTableStruct() override;
  TTableStruct(const TTableStruct&) = delete;
  TTableStruct& operator=(const TTableStruct&) = delete;

  // Schema, Table and UpdateKey emptied, LoadType "Replace", every list and
  // the field types emptied, CreatedForRun false. DBType and the parser stay.
  void Clear();
  const QString& DBType() const { return FDBType; }
  // A new type brings the parser of that database kind (a plain parser for
  // the empty type); the same type keeps the parser.
  void SetDBType(const QString& AType);
  TDateFormatParser& DateParser() const { return *FDateParser; }
  void SetFieldNames(const QStringList& AList) { FieldNames = AList; }
  // name=type-name ("ftString") for every field; raises for a field without
  // a type.
  QStringList FieldTypesText() const;
  // Raises for a field without a type.
  bool IsDateTimeField(const QString& AName) const;
  bool HasAutoDetectDateFormat() const;

  // Sample rows: one string list per row, the values in source column order.
  // Each raises when a field's position lies beyond the sample's columns.
  // The formats of "auto detect" fields.
  void ReadSourceSample(const QList<QStringList>& ARows);
  // For SQL-file output: the date formats and number fields from scratch.
  void ReadSourceSampleForToFile(const QList<QStringList>& ARows);
  // For file sources: every field's type (string, memo, date-time, time
  // stamp, integer or float).
  void ReadSourceSampleForFieldTypes(const QList<QStringList>& ARows);

  TStringMap DateFormats;       // field=format
  TStringMap NullIfValues;      // field=text that is written as NULL (any case)
  QStringList NumberFields;     // fields the SQL-file writer treats as numbers
  QStringList AllColumns;       // every column of the table, as fetched
  TStringMap DBFieldTypes;      // field=the database's own type text ("varchar(255)")
  TFieldTypeDictionary FieldTypes;
  QStringList FieldNames;       // the fields to write, in column order
  QString Schema;
  QString Table;
  QString LoadType = QStringLiteral("Replace");  // "Append", "Replace", "Update" or "Upsert"
  QString UpdateKey;            // the key field of Update and Upsert
  QStringList KeyFields;        // the fields a file destination marks as key
  // The run made the table for this item: it held no row before, so a row
  // whose key another row of the run has is no row the table had.
  bool CreatedForRun = false;

 private:
  // Raises the text of the reader named AReader when field position AIndex
  // lies beyond the first sample row.
  void CheckSampleColumn(const QList<QStringList>& ARows, const QString& AName, int AIndex,
                         const QString& AReader) const;

  QString FDBType;
  std::unique_ptr<TDateFormatParser> FDateParser;
};

// Column tests over sample rows (empty values and "N/A" skipped, except by
// the long-text test); false without rows, for a column beyond the first
// row, and when every value was skipped.
namespace SampleColumn {
// Every value is a float in plain notation (sign, digits, ".", exponent).
bool IsNumber(const QList<QStringList>& ARows, int AColumn);
bool IsInteger(const QList<QStringList>& ARows, int AColumn);
// Every value is a float in the locale (the user's) or a 64-bit integer.
bool IsNumeric(const QList<QStringList>& ARows, int AColumn, const QLocale& ALocale = QLocale::system());
// Some value (empty ones included) is longer than 255 characters.
bool HasLongText(const QList<QStringList>& ARows, int AColumn);
}  // namespace SampleColumn
