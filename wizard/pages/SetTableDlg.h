#pragma once
// The destination page of a table: schema and table of the target database
// (a new one made on the spot, the list refreshed on demand), the write mode
// with the key of Update and Upsert and, under it, a note of what the mode
// does to the table (Replace), and the columns map.

#include "wizard/pages/WizardDlg.h"

class QComboBox;
class QLabel;
class QTableWidget;
class QToolButton;

class TSetTableDlg : public TWizardDlg {
  Q_OBJECT

 public:
  // The columns of grdFields.
  static constexpr int clmInclude = 0;
  static constexpr int clmFileData = 1;
  static constexpr int clmFieldName = 2;
  static constexpr int clmDataFormat = 3;
  static constexpr int clmNullIf = 4;

  explicit TSetTableDlg(QWidget* AOwner = nullptr);

  QLabel* lblDestSchema;
  QComboBox* cbbDestSchema;
  QLabel* lbl3;
  QComboBox* cbbDestTable;
  QToolButton* btnNewTable;
  QToolButton* btnRefreshTables;
  QLabel* lbl1;
  QComboBox* cbbLoadType;
  QLabel* lblUpdateKey;
  QComboBox* cbbUpdateKey;
  QLabel* lblLoadTypeNote;
  QLabel* lbl4;
  QTableWidget* grdFields;
  QPushButton* btnSelectAll;
  QPushButton* btnSelectNone;
};
