#pragma once
// The destination page of the table-set conversion: the destination schema
// with its tables, and the one write mode of every table ("Import Type")
// with a note under it of what the mode does to the tables (Replace).

#include "wizard/pages/WizardDlg.h"

class QComboBox;
class QLabel;
class QTableWidget;
class TRadioGroup;

class TSelectDestDBSchemaDlg : public TWizardDlg {
  Q_OBJECT

 public:
  // The one column of grdTableList.
  static constexpr int clmDestTable = 0;

  explicit TSelectDestDBSchemaDlg(QWidget* AOwner = nullptr);

  QLabel* lblDestSchema;
  QComboBox* cbbDestSchema;
  QTableWidget* grdTableList;
  QLabel* lblSaveType;
  TRadioGroup* rgConvertType;
  QLabel* lblConvertTypeNote;
};
