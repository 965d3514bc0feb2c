#pragma once
// The base of the summary pages: the session's description, and the rows
// and run options of the conversion (rows to move and skip, errors to
// allow, log file); the page with a preview also shows the first rows
// under the destination field names.

#include "wizard/pages/WizardDlg.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class TConvertSession;
class TFileNameEdit;

class TSummaryDlg : public TWizardDlg {
  Q_OBJECT

 public:
  // "memSummary" shows the session's description.
  virtual void ShowSummary(TConvertSession* ASession);

  QLabel* lbl1;
  QPlainTextEdit* memSummary;
  QLabel* Label2 = nullptr;
  QTableWidget* grdPreview = nullptr;
  QLabel* lbl2;
  QComboBox* cbbConvertRows;
  QDoubleSpinBox* edtConvertRows;
  QLabel* lblSkipRows;
  QDoubleSpinBox* edtSkipRows;
  QLabel* lblErrorsToAllow;
  QDoubleSpinBox* edtErrorsToAllow;
  QLabel* Label1;
  TFileNameEdit* fneLogFile;
  // The edit inside the file-name edit.
  QLineEdit* edtLogFile;

 protected:
  TSummaryDlg(QWidget* AOwner, bool APreview);
};
