#pragma once
// One database's dialect: how names are quoted and strings escaped, the
// upsert statement, parameter and date-function texts, row limits, the
// large-object type names, the commit interval, the connection test
// statement, whether a query's rows may be counted, and column-type
// adjustments before a table is created. TDBHelper holds the defaults; each
// database kind overrides what differs. Generic code gets a helper through
// the class-name registry ("U<Type>DBHelper.T<Type>DBHelper") and frees it.
//
// A helper answers from the class and the arguments alone, except that it
// may be bound to a connection: then escaping follows that connection's
// current rules (MySQL: the server's NO_BACKSLASH_ESCAPES mode).

#include <QString>
#include <QStringList>

#include "foundation/StringList.h"
#include "platform/db/engine/FieldType.h"
#include "platform/runtime/Object.h"

class TUniConnection;

// What a warning or note the database raised for a written row did to that row.
enum class TWriteWarningEffect {
  None,         // it tells something that changed nothing
  ValueChanged  // the row was stored with a value cut, rounded or replaced
};

class TDBHelper : public TObject {
 public:
  // The connection whose escaping rules EscapeString follows; not owned,
  // may be null.
  void SetConnection(TUniConnection* connection) { FConnection = connection; }
  TUniConnection* Connection() const { return FConnection; }

  // The name quoted so that it cannot end its quoting early. Base: unchanged.
  virtual QString QuoteName(const QString& name) const;
  // The body of a single-quoted string literal. Base: every "'" doubled.
  virtual QString EscapeString(const QString& text) const;
  virtual bool SupportsTransaction() const { return true; }
  // Rows per commit of a row-by-row write.
  virtual int GetCommitCount() const { return 1000; }
  // An INSERT that replaces the row with the same key. fieldNames and
  // valueExprs are parallel: field i gets value expression i.
  virtual QString GetUpsertSql(const QString& schema, const QString& table, const QString& keyField,
                               const QStringList& fieldNames, const QStringList& valueExprs) const = 0;
  // The value expression of a parameter in a prepared statement.
  virtual QString GetParamText(const QString& paramName, const QString& fieldDBType) const;
  virtual QString GetLobParamText(const QString& paramName, const QString& fieldDBType) const;
  // A date value equal to this (in lower case) is written without quotes.
  virtual QString GetUnquotedDateValue() const { return QString(""); }
  virtual bool SupportsStringToDateFunction() const = 0;
  // The SQL function that turns a date text into a date. Raises in a
  // dialect that has one but does not name it.
  virtual QString GetStringToDateFunction(TFieldType fieldType) const;
  // The statement that proves a connection alive; empty: only the
  // connection's open state counts.
  virtual QString GetTestConnectionSql() const { return QString(""); }
  // sql restricted to its first count rows. Base: unchanged.
  virtual QString GetLimitSql(const QString& sql, int count) const;
  virtual QString GetBlobTypeName() const { return QStringLiteral("BLOB"); }
  virtual QString GetClobTypeName() const { return QStringLiteral("CLOB"); }
  // Whether "select count" over sql may be run to learn its row count.
  virtual bool CanCountRecords(TUniConnection* connection, const QString& sql) const;
  // The column default that gives a row the moment it is written; the table
  // creators write it as the dialect's clock, not as a text.
  virtual QString GetCurrentTimeDefault() const { return QStringLiteral("CURRENT_TIMESTAMP"); }
  // The collation under which a created text column that keys rows tells
  // every two different texts apart (case, accents, trailing blanks); empty
  // when the dialect's texts compare so already. Base: empty.
  virtual QString GetExactTextCollation() const { return QString(); }
  // Changes "name=type" items before a table is created from them.
  virtual void AdjustColumnTypes(TStringList& types) const;
  // The statement that lists the warnings of the statement before it (its
  // level, code and message columns); empty for a database that reports
  // none. Base: empty.
  virtual QString GetShowWarningsSql() const { return QString(); }
  // The statement that lets that list hold every warning of a large
  // statement; empty when there is no such limit.
  virtual QString GetRaiseWarningLimitSql() const { return QString(); }
  // Base: every warning and note changed a value.
  virtual TWriteWarningEffect GetWarningEffect(const QString& level, int code) const;
  // The statements that read, right after a write statement failed with
  // the error code, at which of its rows (from 1) it stopped; the last one
  // answers that number (0 when the database does not tell) and, in a
  // second column, where in a stored program (a trigger) the error came up
  // (empty for an error of the statement itself). Empty where there is no
  // way to ask. Base: empty.
  virtual QStringList GetFailedRowSql(int code) const;
  // Whether the error code tells that the failure rolled back the whole
  // transaction (or may have), not only the statement. Base: never.
  virtual bool IsTransactionRolledBackError(int code) const;
  // A setting of the connection's session for the time of some statements:
  // Set before them, Back after them, also when they failed. Both empty
  // where the database has no such setting.
  struct TSessionSetting {
    QString Set, Back;
  };
  // Foreign keys neither checked nor acted on. Base: none.
  virtual TSessionSetting ForeignKeyChecksOffSetting() const { return {}; }
  // A statement that changes a table's definition waits at most ASeconds
  // for the sessions that use the table. Base: none.
  virtual TSessionSetting TableLockWaitSetting(int /*ASeconds*/) const { return {}; }
  // The statement that sets the table's auto-increment counter where
  // TRUNCATE would leave it for the rows it holds: after the highest
  // value. It may commit. Empty where there is none. Base: empty.
  virtual QString GetCounterBackSql(const QString& /*AQualifiedTable*/) const { return QString(); }
  // The session refuses a value it would otherwise store changed (cut,
  // replaced, zeroed), keeping its other rules, for the time of a run; Back
  // sets back what Set changed (and what GetRaiseWarningLimitSql changes).
  // Empty where the database never changes a written value. Base: empty.
  virtual TSessionSetting RefuseChangedValuesSetting() const { return {}; }
  // An expression that the database computes alike for two rows whose
  // columns AColumns (quoted names) hold the same values, and unlike,
  // but by chance, for two that differ in one of them (NULL apart from
  // every text); empty where there is none. Base: empty.
  virtual QString GetRowDigestSql(const QStringList& AColumns) const;
  // The statement that answers the time zone of the connection's session,
  // in which a column of instants takes and gives its values as wall times;
  // empty where no column stores an instant. Base: empty.
  virtual QString GetSessionTimeZoneSql() const { return QString(); }
  // Whether a written value is converted to its column's type (a fraction
  // into an integer column rounded, a text into a date column read by the
  // database's own loose rules, often without a word), so that a writer
  // must refuse what a column cannot hold unchanged itself; false where a
  // column takes each value as it is given. Base: false.
  virtual bool ConvertsToColumnTypes() const { return false; }
  // Whether code is the server's error number for a row refused because a
  // row with its key is there already. Base: never.
  virtual bool IsDuplicateKeyError(int code) const;
  // The INSERT that leaves out, each with a warning, the rows the server
  // refuses for a key, a CHECK constraint or a foreign key, and goes on
  // with the others (but may store other refused values changed, each with
  // a warning too); empty where there is no such form. Base: empty.
  virtual QString GetInsertLeavingOutSql(const QString& insertSql) const;
  // What follows an INSERT's values so that a row whose key the table
  // holds updates that row's fields (all of fieldNames but keyField)
  // instead; empty where there is no such form. Base: empty.
  virtual QString GetUpdateOnDuplicateKeySql(const QString& keyField, const QStringList& fieldNames) const;
  // Whether a warning of such an INSERT tells a row it left out whole (a
  // key, a CHECK constraint, a foreign key, no partition for it), not one
  // it stored changed. Base: never.
  virtual bool IsRowLeftOutWarning(int code) const;
  // The rows such an INSERT left out, read from the server's line about it
  // (DbEngine::TAnswer::Info): for a key, and as well for every other
  // reason that leaves a row out (the server counts them all as
  // duplicates); 0 when the line does not say.
  virtual int GetSkippedDuplicates(const QString& info) const;
  // The rows an INSERT ... SELECT read, from the same line; -1 when the
  // line does not say.
  virtual int GetInsertRecords(const QString& info) const;
  // The statements that read every condition of the statement before it;
  // the last answers one text of "code row length:message" items, one
  // after the other (row 0 when the server does not tell). Empty where
  // there is no way to ask. Base: empty.
  virtual QStringList GetConditionsSql() const;
  // The statement that answers the most bytes one statement may have on
  // the connection (its session's packet limit); empty where there is no
  // such limit. Base: empty.
  virtual QString GetStatementLimitSql() const { return QString(); }

  // The quoted trimmed table, with the quoted trimmed schema and "." before
  // it when the schema is not blank.
  QString GetQualifiedName(const QString& schema, const QString& table) const;
  // Each name quoted, joined by ",".
  QString QuoteNameList(const QStringList& names) const;

 private:
  TUniConnection* FConnection = nullptr;
};
