#pragma once
// Whether a transaction whose commit went unanswered (the connection was
// lost on the way) landed, for a writer that does not keep the rows of the
// transaction: an item that lands whole (a Replace into a table that keeps
// transactions), whose rows may be far too many to look up one by one.
//
// The witness is one row of the table, found by its primary key (else
// another unique key the statements write), that the commit changes: its
// digest (TDBHelper::GetRowDigestSql over the written columns; where the
// dialect has none, whether it is there) is one before and another after.
// Looked up again after the loss, the digest after tells that the commit
// landed, the one before that it did not.
// - A transaction that emptied the table: a few of its rows are read
//   before the emptying (each looked up once by the key as the statements
//   write it, so that the look-up finds what was read); before the commit,
//   one of them that the transaction removed or changed is the witness. A
//   Replace that reloads the same keys with other values finds one too.
// - A transaction that emptied an empty table, or that only added rows to
//   those of the run (a later item of a destination several items share,
//   whose keys no other row of the run has): a row of its last statement,
//   there only after.
// Where none can be had (no key, the rows read all stayed as they were),
// the fate is unknown, with the reason; so it is when the witness shows
// neither digest. A row another connection changes meanwhile can mislead
// the look-up, as it would any look-up by key.

#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "transfer/write/LandedRows.h"

class TSqlCreator;

enum class TCommitFate { Landed, NotLanded, Unknown };

class TCommitWitness {
 public:
  // Rows of the table read before it is emptied, in the transaction.
  static constexpr int OldRowsRead = 8;

  // Before the table is emptied, in the transaction that empties it. A
  // failure leaves no old rows (and raises only for a lost connection).
  void ReadOldRows(TUniConnection& AConnection, TSqlCreator& ACreator);
  // Once the transaction holds all its rows, just before its commit, on its
  // connection: AEmptying, the transaction emptied the table; AHeldRows, the
  // rows it wrote; ALastRows, those of its last statement. Raises only for a
  // lost connection.
  void Choose(TUniConnection& AConnection, TSqlCreator& ACreator, bool AEmptying, int AHeldRows,
              const std::vector<TSentRow>& ALastRows);
  // After the commit's answer was lost, on the connection opened again;
  // AReason says why when Unknown.
  TCommitFate Fate(TUniConnection& AConnection, TSqlCreator& ACreator, QString& AReason) const;
  void Clear();

 private:
  // A row's digest, found by the key values of AKey; none when no row has
  // them. Raises the server's error.
  std::optional<QString> DigestOf(TUniConnection& AConnection, TSqlCreator& ACreator, const TSentRow& AKey) const;
  bool ReadKeys(TUniConnection& AConnection, TSqlCreator& ACreator);

  struct TOldRow {
    TSentRow Key;  // the key fields' values, in the places of their fields
    QString Digest;
  };
  struct TWitness {
    TSentRow Key;
    std::optional<QString> Before, After;
  };
  QList<int> FKey;  // the written fields of the key, once read
  bool FKeyRead = false;
  QString FDigestSql;
  std::vector<TOldRow> FOldRows;
  bool FOldRowsThere = false;    // the table held rows before it was emptied
  bool FChangesNothing = false;  // the commit neither adds nor takes away a row
  std::optional<TWitness> FWitness;
  QString FNoWitness;  // why there is none
};
