#pragma once
// The query source page: the statement in a SQL editor (word wrap on
// demand), "Show Data", and the result's first rows.

#include "wizard/pages/WizardDlg.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;
class TSqlEditor;

class TOpenQueryDlg : public TWizardDlg {
  Q_OBJECT

 public:
  explicit TOpenQueryDlg(QWidget* AOwner = nullptr);

  void tbWrapClick();

  QLabel* lblQuery;
  TSqlEditor* edtSql;
  QToolButton* tbWrap;
  QPushButton* btnGetFields;
  QTableWidget* grdData;
  QLabel* Label1;
};
