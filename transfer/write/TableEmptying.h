#pragma once
// How Replace empties the table it names, and what it does not empty. What
// the emptying involves is read once, as the writer opens
// (TDBDictionary::GetEmptyingFacts):
// - A table whose emptying would change other tables (a foreign key of
//   another table that cascades or sets NULL, a DELETE trigger on it) is
//   refused, before anything is written.
// - Every row goes in one DELETE. Where every foreign key that refers to
//   the table is the table's own (a tree of rows: employees and their
//   managers), it runs with the foreign key checks off on the run's own
//   connection for that one statement: once it ends no row is left to
//   refer to another, while a DELETE checked row by row fails at the first
//   row whose children it has not reached yet, and deleting in rounds of
//   leaves would take a statement for each level of the tree and never end
//   a cycle. Where another table refers to it too, the checks stay on, so
//   that a row of that table that refers to an old row fails the DELETE
//   and the old rows stay.
// - Once the emptying has committed, the AUTO_INCREMENT counter is set
//   where TRUNCATE leaves it, after the highest id the table holds: the
//   statement that sets it commits, so never before. Where the rows bring
//   no id (the column is not written), the server numbers them on from the
//   old counter, which nothing but a commit before the first row could set
//   back: the log says so before the first row (NotesBeforeFirstRow), and
//   the counter is left where those ids put it.

#include <QString>
#include <QStringList>

#include "dbaccess/side/DBDictionary.h"

class TSqlCreator;
class TUniConnection;

class TTableEmptying {
 public:
  // How long the statement that sets the counter waits for another
  // session's hold on the table's definition.
  static constexpr int CounterLockWaitSeconds = 5;

  // Reads the facts of the creator's table (its schema and table) on
  // AConnection; the creator is the writer's and outlives this.
  TTableEmptying(TUniConnection& AConnection, TSqlCreator& ACreator);

  // The table as the catalogue names it, so that two spellings of one
  // table are one.
  const QString& Identity() const { return FIdentity; }
  // Why Replace does not empty the table: the other tables its emptying
  // would change. Empty when it may.
  QString Refusal() const;
  // What the log says before the first row.
  QStringList NotesBeforeFirstRow() const;
  // The DELETE of every row, on the open transaction of AConnection where
  // there is one. Raises the statement and the driver's message, with the
  // server's code.
  void Delete(TUniConnection& AConnection) const;
  // Once the emptying has committed (or right after it, on a table without
  // transactions): the counter set after the highest id. What it could not
  // do is a note.
  void SetCounterBack(TUniConnection& AConnection);
  // The notes since the last call, taken out.
  QStringList TakeNotes();

 private:
  TSqlCreator& FCreator;
  TEmptyingFacts FFacts;
  QString FIdentity;
  bool FChecksOff = false;          // every foreign key that refers to the table is its own
  bool FIdsFromOldCounter = false;  // the rows bring no value for the auto-increment column
  QStringList FNotes;
};
