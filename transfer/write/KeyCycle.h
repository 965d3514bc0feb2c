#pragma once
// The tables of a cycle of foreign keys that a set run appends to (a store
// whose manager is one of its staff and staff who belong to a store; or a
// table that refers to itself, a tree whose rows may name a parent that
// comes after them): their items go one after the other in one transaction
// of the destination connection (a TItemGroup), which commits only once
// every foreign key of the rows the run wrote holds, so that no committed
// row breaks a key.
//
// A table with a foreign key to a table of the cycle that goes after it, or
// to itself, is written with the session's foreign key checks off for its
// item's statements only (set back to what they were after its last one);
// the other tables' rows the server checks as usual. Each row of a table
// written unchecked is remembered by its primary or unique key as the
// statement wrote it, and once the cycle's last item is written BrokenRows
// asks each foreign key of such a table for the rows of the run that have
// no parent. The caller commits, or rolls the cycle back and writes it
// again with those rows refused where they are read: what the triggers did
// for a row goes back with it, where a DELETE of the row would leave it.
//
// Make says before the first row when a cycle cannot be written so: rows
// that are not appended, a table that keeps no transactions, and a table to
// be written unchecked that has triggers (their own statements would go
// unchecked) or no key to tell its rows by.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "dbaccess/side/DBDictionary.h"
#include "transfer/write/ItemGroup.h"

class TDBHelper;

class TKeyCycle : public TItemGroup {
 public:
  // A table of the cycle, as the destination spells it.
  struct TTable {
    QString Schema;
    QString Name;
  };
  // A row of the run that breaks a foreign key: the item it was read for,
  // its number in the reader, and which key it breaks how.
  struct TBrokenRow {
    int Item = 0;
    int Row = 0;
    QString Reason;
  };

  // The cycle of the tables of ATables (each item's, in the order the items
  // go; an empty schema is the connection's database), or null with AWhyNot
  // saying why it cannot be written together; null with AWhyNot empty where
  // the destination's sessions cannot turn their key checks off, which then
  // check no key as rows come. AAppends: the items append their rows. Reads
  // the destination's catalogue.
  static std::unique_ptr<TKeyCycle> Make(TDBDictionary& ADictionary, const std::vector<TTable>& ATables,
                                         bool AAppends, QString& AWhyNot);
  // The line the run's log says before the cycle's first item: which
  // tables refer to each other and how they are written; AWhyNot as Make
  // gave it for a cycle that is not written together.
  static QString PlanText(const QStringList& ATables, const QStringList& AUnchecked, const QString& AWhyNot);
  QString PlanText() const;

  // The cycle's transaction (TItemGroup::BeginItem), and the checks turned
  // off where the table goes unchecked but for a table whose key the item
  // does not write whole, which is then checked as usual (said in ANotes).
  void BeginItem(TUniConnection& AConnection, TSqlCreator& ACreator, QStringList& ANotes) override;
  // The item's rows go unchecked: its writer hands over their keys.
  bool TakesRows() const override { return FUncheckedItem; }
  void Took(const std::vector<TSentRow>& ARows) override;
  // The checks set back. A failure to do so is logged and loses the cycle.
  void EndItem() noexcept override;
  // The session's checks could not be set back: the connection must not
  // write on.
  bool ChecksLeftOff() const { return FChecksLeftOff; }

  // After the last item: the rows of the run, of the tables written
  // unchecked, that break one of their foreign keys, in the order they
  // were written. Raises the server's failure, or when some of those rows
  // could not be told by their key.
  std::vector<TBrokenRow> BrokenRows();
  void Restart() override;

 private:
  struct TCycleTable {
    TTable Table;
    std::vector<TForeignKey> Keys;
    bool Unchecked = false;
  };
  struct TToldRow {
    int Item = 0;
    int Row = 0;
    QString Match;  // the key as the statement wrote it
  };
  // The rows of one table written unchecked, told by their key.
  struct TToldRows {
    std::vector<TToldRow> Rows;
    int Untold = 0;  // rows whose key had a NULL part
  };
  TKeyCycle() = default;

  TCycleTable* Find(const QString& ASchema, const QString& ATable);
  // Rows of ARows from AFirst (at most ACount) that break AKey of ATable.
  void AskKey(const TCycleTable& ATable, const TForeignKey& AKey, const std::vector<TToldRow>& ARows, size_t AFirst,
              size_t ACount, std::vector<TBrokenRow>& ABroken);
  void Run(const QString& ASql);

  std::vector<TCycleTable> FTables;
  QHash<QString, TToldRows> FTold;  // by table, "schema.name"
  const TDBHelper* FDialect = nullptr;  // the dictionary's
  QString FDefaultSchema;               // the connection's database
  // The current item's table goes unchecked, by its key.
  bool FUncheckedItem = false;
  QString FItemTable;
  QList<int> FItemKey;
  TSqlCreator* FCreator = nullptr;
  bool FChecksOff = false;  // the item turned the session's checks off
  bool FChecksLeftOff = false;
};
