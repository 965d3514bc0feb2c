#pragma once
// The "Fields" column of the item-map grid: a click in a row's fields cell
// asks for that row's field map, unless the row's destination is still "To
// Be Created" (the table does not exist to map onto).

#include <functional>
#include <memory>

#include "wizard/framework/DataConvertView.h"

class QTableWidget;
class TItemMapUIPackage;

class TItemMapFiledsConfigColumnView : public TDataConvertView {
 public:
  static constexpr int IncludeColumn = 0;
  static constexpr int SourceColumn = 1;
  static constexpr int DestColumn = 2;
  static constexpr int FieldsColumn = 3;

  explicit TItemMapFiledsConfigColumnView(TItemMapUIPackage& APackage);

  // What a click in the fields cell of ARow does.
  void FieldsCellClicked(int ARow);

  QTableWidget* const Grid;
  std::function<void(QTableWidget* AGrid)> OnFieldsClick;

 private:
  void ShowFieldsCells(int AFirst, int ALast);
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};
