#pragma once
// The MySQL dialect: names in back quotes, INSERT ... ON DUPLICATE KEY
// UPDATE for an upsert, LIMIT, str_to_date, commits every 50 rows, "select now()" as the
// connection test, and wide varchar columns turned into text.

#include "dbaccess/dialect/DBHelper.h"

class TMysqlDBHelper : public TDBHelper {
 public:
  // "`name`" with every back quote inside doubled; a name already so
  // quoted passes unchanged.
  QString QuoteName(const QString& name) const override;
  // With an open connection bound: escaped under the server's current mode.
  // Without one: each backslash doubled, then each "'" as "\'".
  QString EscapeString(const QString& text) const override;
  int GetCommitCount() const override { return 50; }
  // The update list assigns every field but the key (found without regard
  // to case, as column names are in MySQL). When there is no such
  // field, the key is assigned to itself, so the statement stays valid and
  // an existing row is left as it is.
  QString GetUpsertSql(const QString& schema, const QString& table, const QString& keyField,
                       const QStringList& fieldNames, const QStringList& valueExprs) const override;
  bool SupportsStringToDateFunction() const override { return true; }
  QString GetStringToDateFunction(TFieldType fieldType) const override;
  QString GetTestConnectionSql() const override { return QStringLiteral("select now()"); }
  QString GetLimitSql(const QString& sql, int count) const override;
  QString GetClobTypeName() const override { return QStringLiteral("TEXT"); }
  // Only a statement with at most one "select" (no sub-select) is counted.
  bool CanCountRecords(TUniConnection* connection, const QString& sql) const override;
  // When the varchar sizes add up to more than 20000, every varchar wider
  // than 250 becomes "text" (a row of MySQL holds at most 65535 bytes).
  // A varchar without a readable size ("varchar") counts as 0 and stays.
  void AdjustColumnTypes(TStringList& types) const override;
  // Binary, so that neither case nor accents make two texts one; on
  // MariaDB without padding, so that trailing blanks count too (bound to no
  // connection, the server is taken for MySQL).
  QString GetExactTextCollation() const override;
  QString GetShowWarningsSql() const override { return QStringLiteral("show warnings"); }
  // md5 of every column's quote(), which writes NULL as the word and a
  // text quoted and escaped.
  QString GetRowDigestSql(const QStringList& AColumns) const override;
  // The server lists at most max_error_count (64 unless set) warnings.
  QString GetRaiseWarningLimitSql() const override { return QStringLiteral("set session max_error_count = 65535"); }
  // Notes that tell something else than a value: a duplicate key (1062,
  // 1022, 1586), an unknown table (1051), deprecated syntax (1287), a
  // statement unsafe for the binary log (1592), where in a stored program a
  // condition came up (4094). Every other warning or note stored a changed
  // value: strict mode still trims a varchar's extra trailing blanks and
  // rounds decimals with a Note 1265 (1264, 1366, 1292, 1048, 1263, ...).
  TWriteWarningEffect GetWarningEffect(const QString& level, int code) const override;
  // MariaDB's diagnostics, read by a compound statement into variables:
  // the row of the last condition when that is the error itself or the
  // trace of a stored program (4094, "At line 1 in db.trigger", which comes
  // after an error raised inside a trigger: its row is the statement's, and
  // its text the trace). A server without ROW_NUMBER (MySQL, MariaDB before
  // 10.7) refuses it.
  QStringList GetFailedRowSql(int code) const override;
  // A deadlock (1213) or a lock wait timeout (1205, which takes the whole
  // transaction under innodb_rollback_on_timeout).
  bool IsTransactionRolledBackError(int code) const override;
  // The session's foreign_key_checks, and lock_wait_timeout (the wait for
  // a table's metadata lock), each kept in a user variable of the session
  // meanwhile.
  TSessionSetting ForeignKeyChecksOffSetting() const override;
  TSessionSetting TableLockWaitSetting(int ASeconds) const override;
  // AUTO_INCREMENT = 1, which the server raises to the highest value + 1.
  QString GetCounterBackSql(const QString& AQualifiedTable) const override {
    return "alter table " + AQualifiedTable + " auto_increment = 1";
  }
  // Adds STRICT_TRANS_TABLES to the session's mode. Not STRICT_ALL_TABLES: a
  // multi-row INSERT that fails on a table without transactions keeps the
  // rows before the failing one, and trying the rows again would write
  // those twice; the values it stores changed are listed, each of them
  // (up to the server's limit of 65535 warnings a statement), from the
  // first statement on, so that every one is named.
  // Strict, every condition listed, and a 0 written into an
  // auto-increment column stored as 0, not taken for a new value.
  TSessionSetting RefuseChangedValuesSetting() const override;
  // "+05:00", "SYSTEM" or a zone's name: a timestamp's wall times are of it.
  QString GetSessionTimeZoneSql() const override { return QStringLiteral("select @@session.time_zone"); }
  bool ConvertsToColumnTypes() const override { return true; }
  // 1022, 1062, 1586.
  bool IsDuplicateKeyError(int code) const override;
  // INSERT IGNORE.
  QString GetInsertLeavingOutSql(const QString& insertSql) const override;
  // " on duplicate key update <field>=values(<field>),...".
  QString GetUpdateOnDuplicateKeySql(const QString& keyField, const QStringList& fieldNames) const override;
  // A duplicate key, 4025 (a CHECK constraint), 1452 (a foreign key).
  bool IsRowLeftOutWarning(int code) const override;
  // The second number of "Records: 3  Duplicates: 1  Warnings: 0" (the words
  // are in the server's language, the numbers always in this order).
  int GetSkippedDuplicates(const QString& info) const override;
  // Its first number.
  int GetInsertRecords(const QString& info) const override;
  // MariaDB's diagnostics (ROW_NUMBER), read by a compound statement into a
  // variable; a server without them refuses it.
  QStringList GetConditionsSql() const override;
  // The session's max_allowed_packet: the server refuses a longer
  // statement, and drops the connection with it.
  QString GetStatementLimitSql() const override { return QStringLiteral("select @@session.max_allowed_packet"); }
};
