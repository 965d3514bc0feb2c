#pragma once
// The session's own temporary table that holds one batch of Update or
// Upsert rows on their way into the destination, and the statements that
// fill it and apply it. It touches nothing but itself: CREATE TEMPORARY
// TABLE, seen by no other session, gone with the connection.
//
// Its columns are those the statements write, made by the server from the
// destination's own (CREATE ... SELECT: type, length, character set,
// collation, unsigned, enum and set values), so a value lands in it as it
// would in the destination, and the server's warnings of a value it stores
// changed come with the statement that fills it, row by row. None is NOT
// NULL and it has no CHECK, no foreign key, no trigger and no default the
// destination's row would take: what the destination refuses, the
// destination refuses as the rows are applied. One more column numbers the
// batch's rows (from 1), and a unique key on the update key makes a second
// row of one key in a batch fail as it is filled, so that the batch stops
// before it and the row goes with the next batch, after the first of its
// key has been applied. It keeps no transaction (MyISAM): the rows before
// the one a statement failed at stay, and a rollback leaves it as it is.
//
// Applied by row ranges, each an UPDATE of the destination joined to it by
// the key (only the rows whose key is there, their UPDATE triggers only)
// and, for Upsert, an INSERT ... SELECT of the rows whose key the
// destination does not hold (their INSERT triggers only): no row is touched
// but the one with the row's key, nor a row inserted that had its key.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TSqlCreator;
class TUniConnection;

class TStagingTable {
 public:
  // The column that numbers the rows.
  static inline const QString RowColumn = QStringLiteral("tandrel_row");

  // The statements of the creator's table, update key and written fields.
  explicit TStagingTable(TSqlCreator& ACreator);

  // Makes the table on the connection; false (AReason says why, and nothing
  // is left) where the server cannot make it as it must be.
  bool Create(TUniConnection& AConnection, QString& AReason);
  // Drops it; a failure is logged.
  void Drop(TUniConnection& AConnection) noexcept;
  bool Created() const { return FCreated; }

  // "insert into <it> (<row>, <fields>) values": each row follows as
  // "(" + its number + "," + its value texts + ")".
  const QByteArray& InsertHead() const { return FInsertHead; }
  QByteArray ClearSql() const;
  QByteArray RemoveSql(const QList<int>& ARows) const;
  // How many rows of the numbers AFirst to ALast it holds.
  QString CountSql(int AFirst, int ALast) const;
  // The destination's rows of the key of rows AFirst to ALast take their values.
  QByteArray UpdateSql(int AFirst, int ALast) const;
  // The numbers of rows AFirst to ALast whose key the destination does not
  // hold, read as an UPDATE reads (locking).
  QString UnmatchedSql(int AFirst, int ALast) const;
  // Rows AFirst to ALast whose key the destination does not hold are
  // inserted (read as an INSERT ... SELECT reads, locking).
  QByteArray InsertMissingSql(int AFirst, int ALast) const;
  // The destination's rows of the key of rows AFirst to ALast take their
  // values, as UpdateSql does, by an INSERT ... SELECT of only the rows
  // whose key it holds, each updating the row of its key (ON DUPLICATE KEY
  // UPDATE): the server updates each row as it finds it, where an UPDATE
  // joined to another table first collects what it changes. The same as
  // UpdateSql only where the key is the table's one unique key, no trigger
  // runs and the insert tried does no more than an update
  // (TDBDictionary::InsertsOfAKeyThereOnlyUpdate); the server's line tells
  // the rows it read (matched) and updated, which differ only when a row
  // went missing between the two.
  QByteArray UpdateByInsertSql(int AFirst, int ALast) const;
  // The server's text of a statement on the table, naming the destination
  // where it names the table.
  QString DestinationText(const QString& AText) const;

 private:
  QString Between(int AFirst, int ALast) const;

  TSqlCreator& FCreator;
  QString FName;       // qualified
  QString FBareName;   // as the server names it in its texts
  QString FKey;        // quoted
  QString FDest;       // qualified
  QStringList FFields;  // quoted
  QByteArray FInsertHead;
  bool FCreated = false;
};
