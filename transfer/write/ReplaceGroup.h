#pragma once
// The pairs of a set run that Replace one table (first into t, second into
// t): their items go one after the other in one transaction (a
// TItemGroup), which the first of them empties the table in and which
// commits only after the last, so that the table gets the rows of them all
// or keeps the rows it held before. An item of the group that fails takes
// the whole group back. Where the table keeps no transactions, Make says so
// and the pairs go as any: the table emptied once, each pair's rows
// landing at its end.

#include <QString>
#include <QStringList>
#include <memory>

#include "transfer/write/ItemGroup.h"

class TDBDictionary;

class TReplaceGroup : public TItemGroup {
 public:
  // The group of the pairs into ATable of ASchema (empty: the connection's
  // database), or null with AWhyNot saying why they cannot land together.
  // Reads the destination's catalogue.
  static std::unique_ptr<TReplaceGroup> Make(TDBDictionary& ADictionary, const QString& ASchema,
                                             const QString& ATable, QString& AWhyNot);
  // The line the run's log says before the first of the items AItems (their
  // names): that they land together, or AWhyNot as Make gave it.
  static QString PlanText(const QStringList& AItems, const QString& ATable, const QString& AWhyNot = QString());

  // Nothing of the group may commit.
  void ItemFailed(const QString& ALabel) override;

 private:
  TReplaceGroup() = default;
};
