#pragma once
// The source column of a table-set item map: every chosen table takes part
// (no include box), and a source cell's "..." button shows the table's rows
// in the table-data dialog over the source side.

#include "wizard/itemmap/ItemMapSourceColumnView.h"

class TDBDictionary;

class TTableItemMapSourceColumnView : public TItemMapSourceColumnView {
 public:
  explicit TTableItemMapSourceColumnView(TItemMapUIPackage& APackage);

  void InitColumns() override;
  void ShowSourceTable(int ARow);

  TDBDictionary* const Dictionary;
};
