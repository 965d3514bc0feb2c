#pragma once
// Turns a destination table structure into the statements a database writer
// runs (INSERT with parameters or value expressions, UPDATE, upsert, DELETE,
// TRUNCATE) and into SQL literals of single values in the destination's
// dialect. Prepare classifies the fields (date, number, LOB), gives each a
// unique parameter name ("p_<clean name>_0") and one value expression: the
// parameter, the dialect's parameter text, or a string-to-date call around
// it.
//
// Every road a value takes into a statement (a literal in SQL text, a bound
// parameter of either kind of statement, the value of a file-shaped
// destination) goes through ReadLiteral, the one judge of what a value
// becomes in its field (see SqlLiteral.h for numbers, texts and bytes,
// DateLiteral.h for dates): what it refuses, every write mode refuses, and
// what it takes lands alike in every mode. Literal row text is built value
// by value, each value in its own field's place (AppendRowValues,
// AppendValueText), so no value can change another value or the statement.
// - NULL is NULL in every field; so is a field's NULL-IF text (any case).
//   The text "null" is a text where the field holds text.
// - Number fields (truth values too): a value keeps its number; a text is
//   read by its own notation, value by value.
// - Date fields: the empty words make the whole date expression NULL; a
//   zero date is written as one, for the server to hold or refuse by its
//   mode. A value is read by the field's date format (a date-time
//   format also reads a value of its leading parts), by the notation of each
//   value ("detect per record", and where no format is set; a value two
//   notations read as different dates, or with a year of two digits, is a
//   guess and refused), or as a spreadsheet serial (the Excel formats); a
//   number only by a format that reads numbers. What the column cannot hold
//   whole is refused. A value with a zone offset into a column of instants
//   (a timestamp) is written as its instant's wall time in the session's
//   time zone (SessionTimeZone.h). A value read by a format the statement
//   converts by goes as the date parser rewrites it; otherwise written
//   again as databases read dates.
// - Text and binary fields: see SqlLiteral.h.
// "'&" becomes "&" and line breaks blanks in date and number values only.
//
// Fields beyond those the source supplies (SetSourceFieldCount) are left out
// of every statement and keep their defaults.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/DateFormatParser.h"
#include "foundation/NumberFormatParser.h"
#include "platform/db/engine/FieldType.h"
#include "platform/runtime/Object.h"
#include "transfer/base/RowValue.h"
#include "transfer/write/SessionTimeZone.h"
#include "transfer/write/SqlLiteral.h"
#include "transfer/write/TargetColumn.h"

class TDBHelper;
class TFieldTypeDictionary;
class TStringMap;
class TTableStruct;
class TUniConnection;

class TSqlCreator : public TObject {
 public:
  TSqlCreator();
  ~TSqlCreator() override;
  TSqlCreator(const TSqlCreator&) = delete;
  TSqlCreator& operator=(const TSqlCreator&) = delete;

  // Stores the structure (not owned) and creates the dialect of its DBType
  // ("Can not find class type: ..." for a type without one).
  void SetTableStruct(TTableStruct* AStruct);
  TTableStruct* TableStruct() const { return FStruct; }
  // Literals are then escaped under this connection's rules (MySQL: the
  // server's NO_BACKSLASH_ESCAPES mode). Not owned; may be null.
  void SetConnection(TUniConnection* AConnection);
  // The dialect of the structure's database type (after SetTableStruct).
  TDBHelper& DBHelper() const { return *FDBHelper; }
  // The source supplies the values of the first ACount fields; the fields
  // after them are not written. -1 (the default): every field.
  void SetSourceFieldCount(int ACount) { FSourceFieldCount = ACount; }

  // The structure's parts.
  const QString& GetLoadType() const;
  const QString& DBType() const;
  const QString& Schema() const;
  const QString& Table() const;
  const QString& UpdateKey() const;
  const QStringList& FieldNames() const;
  TStringMap& DateFormats() const;
  const TFieldTypeDictionary& FieldTypes() const;
  const TStringMap& NullIfValues() const;
  TDateFormatParser& DateParser() const;

  // ftUnknown when the field has no type.
  TFieldType GetFieldType(int i) const;
  // "" when the field has no database type text.
  QString GetFieldDBType(int i) const;
  const QString& GetParamName(int i) const { return FParamNames.at(i); }
  const QStringList& ParamNames() const { return FParamNames; }
  // The fields the statements write: those the source supplies.
  int WrittenFieldCount() const;
  QStringList WrittenNames() const;

  bool IsDateField(const QString& AName) const;
  bool IsNumberField(const QString& AName) const;
  bool IsLobField(const QString& AName) const;
  bool HasLobFields() const { return !FLobFields.isEmpty(); }
  // Some field is a BLOB type.
  bool HasBinaryLob() const { return FHasBinaryLob; }
  // The empty value words ("", "null", "(null)", "n/a", "na", "nan", "-",
  // "--", any case). A zero date ("0000-00-00", "00-00-0000") is no empty
  // value but a value of its own, and 1899-12-31 and 1900-01-01 are dates
  // like any other.
  static bool IsEmptyDateValue(QStringView AValue);
  void ClearDateFormats();
  QString QuoteName(const QString& AName) const;
  QString GetQualifiedTableName() const;

  // Parameter names, field classes and value expressions of the current
  // structure; forgets the detected number kinds and the parser's caches.
  void Prepare();
  // Prepare, then the statement of the write mode: Update, Upsert, else
  // INSERT.
  QString GetWriteSql();
  // Raises when UpdateKey is not among the written fields: an UPDATE
  // without its WHERE clause would change every row.
  QString GetUpdateSql();
  QString GetUpsertSql();
  // Prepare, then the INSERT of the written fields whatever the write mode,
  // and what follows its values so that a row of a key the table holds
  // updates that row instead (the dialect's; empty where it has none).
  QString GetInsertSql();
  // The same up to its values: "insert into ... (...) values ", for a
  // statement of many rows.
  QString GetInsertHeadSql();
  QString GetUpdateOnDuplicateKeySql() const;
  QString GetDeleteSql();
  QString GetTruncateSql();

  // ASql with each reference to field i's parameter (outside quoted text,
  // and not part of a longer name) replaced by the literal of AValue; for
  // a NULL date the field's whole date expression is replaced.
  virtual QString ReplaceParamValue(const QString& ASql, int i, const QString& AValue);
  // The value of field i as its statement carries it (SqlLiteral.h): the
  // one judge of every road. Raises, with the reason, for a value the field
  // cannot hold as it is. APlainParameter: the value goes to a bare
  // parameter, not into the field's value expression (a date as databases
  // read dates, whatever the field's format).
  using TLiteral = TSqlLiteral;
  TLiteral ReadLiteral(int i, const TRowValue& AValue, bool APlainParameter = false);
  // Whether the literal can instead be bound to the parameter of field i's
  // value expression with the same result: not a word, and a whole-expression
  // NULL only where the expression gives NULL for NULL.
  bool BindsAsLiteral(int i, const TLiteral& ALiteral) const;
  // Field i's value expression with the literal of AValue in its
  // parameter's place (or NULL in place of the whole expression).
  QString GetValueText(int i, const TRowValue& AValue);
  void AppendValueText(QString& AText, int i, const TRowValue& AValue);
  // "(" + the value texts of the written fields, joined by ",", + ")";
  // AValues[i] is field i's value (missing values are NULL).
  void AppendRowValues(QString& AText, const TRowValues& AValues);

  // The write mode's statement (as GetWriteSql) with AValueTexts in place of
  // the value expressions of the written fields, in order: one row's
  // statement that carries its values, each text from GetValueText. Raises
  // when the count differs from WrittenFieldCount.
  QString GetWriteSqlOf(const QStringList& AValueTexts);

  // "(" + the value expressions of the written fields, joined by ",", + ")",
  // each with the marker "?" in its parameter's place: one row of a
  // statement whose values are bound by position. A date of a format that
  // reads the texts of one shape as databases write them (IsoShape) takes a
  // bare marker instead of the string-to-date call: its value goes as the
  // plain date text it reads as, which the server need not parse by format.
  QString GetMarkerRowSql();
  // The value of field i for its place in GetMarkerRowSql's row.
  TLiteral ReadMarkerLiteral(int i, const TRowValue& AValue);

  // For the SQL-file writer: the structure's sample detection, then the
  // date fields are the fields with a date format.
  void ReadSampleForToFile(const QList<QStringList>& ARows);
  // The fields of ATypes with a numeric type become the number fields of
  // file-shaped destinations.
  void SetNumericFields(const TFieldTypeDictionary& ATypes);

 private:
  enum class TFieldClass { Plain, Date, Number, Lob };
  // How a date field's values are read: by the notation of each value
  // (Plain: no format set), by the format's notation, value by value
  // ("detect per record", the Excel formats), or by the database (a format
  // of its own or a whole expression).
  enum class TDateMode { Plain, Format, PerValue, Database };
  // What the literal of one field's values needs, gathered by Prepare.
  struct TFieldSlot {
    QString Name;
    QString Reference;        // ":" + parameter name
    TFieldClass Class = TFieldClass::Plain;
    TFieldType Type = ftUnknown;
    QString ExprBefore;       // the value expression before the reference
    QString ExprAfter;        // and after it
    bool HasNullIf = false;
    QString NullIf;
    QString DateFormat;       // the structure's, kept in step with it
    // The dialect converts dates in the statement, but this format is read
    // value by value: the parser turns each value into a plain date text.
    bool DateReadPerValue = false;
    // The expression is the dialect's string-to-date call around the value.
    bool StringToDateCall = false;
    TDateMode DateMode = TDateMode::Plain;
    // A date format that reads exactly the texts of one shape as databases
    // write them ("yyyy-mm-dd hh24:mi:ss"): each '9' a digit, every other
    // character itself. A value of that shape is read as such a text,
    // without the format parser. Empty for any other format.
    QString IsoShape;
    bool BareMarker = false;  // in GetMarkerRowSql's row (see there)
    TTargetColumn Target;
    quint32 NumberKindsSeen = 0;  // the notations logged, one bit each
  };

  void EnsurePrepared();
  void ClassifyFields();
  // Fills the slot's ExprBefore / ExprAfter and returns the whole expression.
  QString BuildValueExpression(TFieldSlot& ASlot, const QString& ADBTypeText) const;
  QString PlainExpression(TFieldSlot& ASlot, const QString& ADBTypeText) const;
  QString DateExpression(TFieldSlot& ASlot, const QString& ADBTypeText) const;
  void CheckStruct() const;
  TTargetColumn TargetColumnOf(const TFieldSlot& ASlot, const QString& ADBTypeText) const;
  TDateMode DateModeOf(const TFieldSlot& ASlot) const;
  // The IsoShape of a format name.
  static QString IsoShapeOf(const QString& AFormat);
  // AValue read by the slot's IsoShape; false (nothing read) where it is
  // not of that shape or not a date of the calendar: the format reads it.
  static bool ReadByIsoShape(const TFieldSlot& ASlot, const QString& AValue, TDateFormatParser::TDateValue& ADate);
  TLiteral ReadDateLiteral(const TFieldSlot& ASlot, const TRowValue& AValue, bool APlainParameter);
  // A date by the notation its own text shows; raises where two notations
  // read it as different dates.
  bool ReadInItsOwnNotation(const QString& AValue, TDateFormatParser::TDateValue& ADate);
  void NoteNumberKind(TFieldSlot& ASlot, TNumberFormat AKind);
  // Appends the literal; true when it stands for the whole value expression.
  bool AppendLiteral(QString& AText, const TLiteral& ALiteral) const;
  void AppendQuoted(QString& AText, const QString& AValue) const;
  QStringList WrittenExpressions() const;
  // The statements around the value expressions of the written fields.
  QString InsertSqlOf(const QStringList& AExpressions);
  QString UpdateSqlOf(const QStringList& AExpressions);
  QString UpsertSqlOf(const QStringList& AExpressions);

  TTableStruct* FStruct = nullptr;
  TUniConnection* FConnection = nullptr;
  std::unique_ptr<TDBHelper> FDBHelper;
  TNumberFormatParser FNumberParser;
  int FSourceFieldCount = -1;
  bool FPrepared = false;
  bool FHasBinaryLob = false;
  QStringList FParamNames;
  QStringList FValueExpressions;
  QSet<QString> FDateFields, FNumberFields, FLobFields;  // upper-case names
  QStringList FExplicitNumberFields;
  std::vector<TFieldSlot> FSlots;
  QString FUnquotedDateValue;  // the dialect's, read once per Prepare
  TSessionTimeZone FSessionZone;  // read by Prepare for a column of instants
};
