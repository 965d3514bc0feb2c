#pragma once
// The destination column of a table-set item map: per row an existing
// table of the destination schema or "To Be Created", chosen from a list;
// the rows cell's "..." button shows the destination table's rows in the
// table-data dialog over the target side.
//
// Automatic matching tries the source table's whole name first, without
// regard to letter case, then the name under which the table would be
// created. Only for file sources, whose names carry a folder part and an
// extension, does a name that matches nothing get a second try without
// them; a table "sales.2023" is therefore never paired with a table
// "sales", which Replace would empty.

#include <QStringList>
#include <memory>

#include "wizard/itemmap/ItemMapDestColumnView.h"
#include "wizard/keys/ItemMapItem.h"

class TDBDictionary;
class TTableCreator;

class TTableItemMapDestColumnView : public TItemMapDestColumnView {
 public:
  explicit TTableItemMapDestColumnView(TItemMapUIPackage& APackage);
  ~TTableItemMapDestColumnView() override;

  // The default schema's tables and "To Be Created" as the choices, then
  // the matching.
  void InitColumns() override;
  void SetDestChoices(const QStringList& AChoices);
  QStringList DestChoices() const;
  // Every row included, its destination the matching choice or "To Be
  // Created".
  void AutoMatchDestTables();
  // The choice that source name AName matches; -1 for none.
  int MatchDestTable(const QString& AName) const;
  // Each row's item (found by source name, letter case ignored) sets its
  // box and destination; a destination that is not a choice shows "To Be
  // Created", a saved "To Be Created" whose source table now exists shows
  // that table, a row without an item is unchecked.
  void ShowItems(const TItemMapItems& AItems);
  // One item per row, in grid order.
  void ReadItems(TItemMapItems& AItems) const;
  QString GetDestName(int ARow) const;
  // AName is added to the choices when absent and chosen in row ARow.
  void SetDestName(int ARow, const QString& AName);
  void ShowDestTable(int ARow);
  // An included row without a destination: "please config dest table #<n>"
  // with the row selected; no row included: "please select tables".
  bool Validate() override;

  // Set for file sources (see the class comment).
  bool StripFileParts = false;
  TDBDictionary* const Dictionary;
  const std::unique_ptr<TTableCreator> TableCreator;

 private:
  void ChooseDest(int ARow, const QString& AName);
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};
