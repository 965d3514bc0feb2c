#pragma once
// The source column of a table-set item map: the chosen source tables,
// read from "SelectedItems" (else "SelectedTables", else "Tables"), each
// becoming a selected pair with no destination yet. It writes nothing: the
// source set keeps "SelectedItems".

#include "wizard/itemmap/ItemMapSourceColumnOptions.h"

class TTableItemMapSourceColumnOptions : public TItemMapSourceColumnOptions {
 public:
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
};
