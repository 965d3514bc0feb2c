#pragma once
// The item-map page of the table-set conversion: one row per source table
// with its destination (an existing table or "To Be Created"), its field
// map, and after a run its result and rows.

#include "wizard/pages/WizardDlg.h"

class QTableWidget;

class TItemMapDlg : public TWizardDlg {
  Q_OBJECT

 public:
  // The columns of grdTables.
  static constexpr int clmInclude = 0;
  static constexpr int clmSourceTable = 1;
  static constexpr int clmDestTable = 2;
  static constexpr int clmFields = 3;
  static constexpr int clmResult = 4;
  static constexpr int clmRows = 5;

  explicit TItemMapDlg(QWidget* AOwner = nullptr);

  QTableWidget* grdTables;
  QPushButton* btnSelectAll;
  QPushButton* btnSelectNone;
};
