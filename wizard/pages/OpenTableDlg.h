#pragma once
// The table source page: schema (with "Show Views") and table of the source
// database, and the chosen table's first rows.

#include "wizard/pages/WizardDlg.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

class TOpenTableDlg : public TWizardDlg {
  Q_OBJECT

 public:
  explicit TOpenTableDlg(QWidget* AOwner = nullptr);

  QLabel* lblSourceSchema;
  QComboBox* cbbSourceSchema;
  QCheckBox* chkShowViews;
  QLabel* lblSourceTable;
  QComboBox* cbbSourceTable;
  QTableWidget* grdData;
  QLabel* Label1;
};
