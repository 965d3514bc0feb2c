#pragma once
// The "Map Fields" dialog: the field map of one pair of tables of a
// many-to-many item map, edited in a grid like the destination page's
// columns map. OK accepts the edit, Cancel (or Escape) drops it.

#include <QDialog>

class QPushButton;
class QTableWidget;

class TMapFieldsDlg : public QDialog {
  Q_OBJECT

 public:
  // The columns of grdFields, in the order of every field-map grid.
  static constexpr int clmInclude = 0;
  static constexpr int clmSourceField = 1;
  static constexpr int clmDestField = 2;
  static constexpr int clmDateFormat = 3;
  static constexpr int clmNullIf = 4;

  explicit TMapFieldsDlg(QWidget* AOwner = nullptr);

  // Shows the dialog modally; Accepted.
  bool Execute();

  bool Accepted = false;
  QTableWidget* grdFields;
  QPushButton* btnSelectAll;
  QPushButton* btnSelectNone;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};
