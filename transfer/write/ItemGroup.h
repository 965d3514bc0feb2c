#pragma once
// Items of a run whose rows go in one transaction of the destination
// connection, one item after the other, which commits only after the last
// of them: should the transaction go back, every item's rows go with it.
// The session makes the group and drives it (StartItem before each item,
// then Commit or RollBack); each item's writer begins its item in it
// (BeginItem, EndItem), and its executor leaves the item's rows in the
// transaction, telling the group when a statement lost it (Lose).
//
// TKeyCycle writes a cycle of foreign keys so, with the checks it turns off
// on top; TReplaceGroup the pairs of a Replace into one table, whose
// emptying, done by the group's first item, the group holds: the table's
// counter is set back once the group committed.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "transfer/write/LandedRows.h"

class TSqlCreator;
class TTableEmptying;
class TUniConnection;

class TItemGroup {
 public:
  virtual ~TItemGroup();
  TItemGroup(const TItemGroup&) = delete;
  TItemGroup& operator=(const TItemGroup&) = delete;

  // "a", "a and b", "a, b and c".
  static QString ListText(const QStringList& ANames);

  // For the session: the item whose rows come next.
  void StartItem(int AItem) { FItem = AItem; }
  // For the writer, before the item's first statement: the group's
  // transaction begun on AConnection (by its first item) or found still
  // open. Raises when it is gone. ANotes: what the log is to say before the
  // item's first row.
  virtual void BeginItem(TUniConnection& AConnection, TSqlCreator& ACreator, QStringList& ANotes);
  // After the item's last statement was answered, whatever it did.
  virtual void EndItem() noexcept {}
  // The item's writer hands over the rows each of its statements added to
  // the transaction (Took).
  virtual bool TakesRows() const { return false; }
  virtual void Took(const std::vector<TSentRow>& /*ARows*/) {}
  // An item of the group failed (ALabel names it). Base: the rows the
  // others wrote stay in the transaction.
  virtual void ItemFailed(const QString& /*ALabel*/) {}

  // The transaction of the group is gone, or must not commit: AReason says
  // why. Told by a writer whose statements lost it.
  void Lose(const QString& AReason);
  bool Lost() const { return !FLostReason.isEmpty(); }
  const QString& LostReason() const { return FLostReason; }
  // The connection that held it was lost.
  bool ConnectionLost() const;

  // The emptying of a Replace that the group's first item did in the
  // transaction, held until the group ends; null for none.
  void HoldEmptying(std::unique_ptr<TTableEmptying> AEmptying);
  TTableEmptying* Emptying() const { return FEmptying.get(); }

  // Commits the rows of the group, then sets the emptied table's counter
  // back; raises the server's failure to commit.
  void Commit();
  // What the log is to say once the group committed, taken out.
  QStringList TakeNotes();
  // Takes back every row of the group; a failure is logged.
  void RollBack() noexcept;
  // After RollBack: ready to be written again from its first item.
  virtual void Restart();

 protected:
  TItemGroup();
  TUniConnection* Connection() const { return FConnection; }
  int Item() const { return FItem; }

 private:
  TUniConnection* FConnection = nullptr;
  int FItem = 0;
  QString FLostReason;
  std::unique_ptr<TTableEmptying> FEmptying;
};
