#pragma once
// The source page of the set conversions: the source schema (with "Show
// Views") and its tables, each with an include box, and Select All / Select
// None. The first page of its wizard: it has no Back button.

#include "wizard/pages/WizardDlg.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

class TSelectSourceDBSchemaDlg : public TWizardDlg {
  Q_OBJECT

 public:
  // The columns of grdTableList.
  static constexpr int clmSourceInclude = 0;
  static constexpr int clmSourceTable = 1;

  explicit TSelectSourceDBSchemaDlg(QWidget* AOwner = nullptr);

  QLabel* lblSourceSchema;
  QComboBox* cbbSourceSchema;
  QCheckBox* chkShowViews;
  QTableWidget* grdTableList;
  QPushButton* btnSelectAll;
  QPushButton* btnSelectNone;
};
