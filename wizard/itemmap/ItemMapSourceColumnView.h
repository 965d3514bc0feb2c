#pragma once
// The source column of the item-map grid: one row per source item with its
// include box, and Select All / Select None. InitColumns (run by the
// controller once the view is made) sets up what a kind of source needs.

#include <QStringList>
#include <functional>

#include "wizard/framework/DataConvertView.h"

class QPushButton;
class QTableWidget;
class TItemMapUIPackage;

class TItemMapSourceColumnView : public TDataConvertView {
 public:
  static constexpr int IncludeColumn = 0;
  static constexpr int SourceColumn = 1;

  explicit TItemMapSourceColumnView(TItemMapUIPackage& APackage);

  virtual void InitColumns() {}
  // One checked row per name, in list order.
  void FillSourceItems(const QStringList& ANames);
  // Each row checked exactly when its source name is in the list (letter
  // case ignored); an empty grid is filled with the names instead.
  void CheckSourceItems(const QStringList& ANames);
  QStringList GetCheckedSourceItems() const;
  // Every row takes part: the include column and both buttons hidden.
  void HideInclude();
  void SetAllChecked(bool AChecked);
  // "please select items" when no row is included.
  bool Validate() override;

  QTableWidget* const Grid;
  QPushButton* const SelectAllButton;
  QPushButton* const SelectNoneButton;
  // The source cell's "..." button, when set.
  std::function<void(int ARow)> OnSourceButton;
};
