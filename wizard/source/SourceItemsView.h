#pragma once
// The item list of a source set page: one row per item with its include box
// (column 0) and name (column 1). Ticking boxes and the two buttons change
// only the grid; the chosen names reach the options when the controller
// saves, so the view never reports a change.

#include <QStringList>

#include "wizard/framework/DataConvertView.h"

class QPushButton;
class QTableWidget;
class TSourceItemsUIPackage;

class TSourceItemsView : public TDataConvertView {
 public:
  static constexpr int IncludeColumn = 0;
  static constexpr int NameColumn = 1;

  explicit TSourceItemsView(TSourceItemsUIPackage& APackage);

  // One checked row per name, in list order.
  void FillItems(const QStringList& ANames);
  // Each row checked exactly when its name is in the list (letter case
  // counting).
  void CheckItems(const QStringList& ANames);
  QStringList GetCheckedItems() const;
  void SetAllChecked(bool AChecked);
  // "Please select items." when no row is checked.
  bool Validate() override;

  QTableWidget* const Grid;
  QPushButton* const SelectAllButton;
  QPushButton* const SelectNoneButton;
};
