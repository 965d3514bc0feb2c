#pragma once
// The destination column of the item-map grid. InitColumns (run by the
// controller once the view is made) sets up what a kind of destination
// needs.

#include "wizard/framework/DataConvertView.h"

class QTableWidget;
class TItemMapUIPackage;

class TItemMapDestColumnView : public TDataConvertView {
 public:
  static constexpr int IncludeColumn = 0;
  static constexpr int SourceColumn = 1;
  static constexpr int DestColumn = 2;
  static constexpr int FieldsColumn = 3;
  static constexpr int ResultColumn = 4;
  static constexpr int RowsColumn = 5;

  explicit TItemMapDestColumnView(TItemMapUIPackage& APackage);

  virtual void InitColumns() {}

  QTableWidget* const Grid;
};
