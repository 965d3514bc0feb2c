#pragma once
// The table controls of a table source over the source dictionary: the
// tables of the view's schema, then its views when "Show Views" is set. The
// combo's change is registered, so a fill by the controller never echoes.
// Before any choice the table chosen in the source tree is shown chosen;
// it is reported as the choice when the page is validated (Next).

#include <QObject>
#include <QString>
#include <memory>

#include "wizard/framework/DataConvertView.h"

class QComboBox;
class QLabel;
class QPushButton;
class TDBDictionary;
class TSourceTableUIPackage;

class TSourceTableView : public TDataConvertView {
 public:
  explicit TSourceTableView(TSourceTableUIPackage& APackage);

  // Keeps the chosen table when the new list has it, else nothing is
  // chosen (no message).
  void FillTableList();
  // Each refills the list when the value differs (letter case counting).
  void SetSchema(const QString& ASchema);
  void SetShowViews(bool AValue);
  QString GetTable() const;
  // The chosen table's rows in the main window's query window.
  void ShowTableData();
  // A name not listed (an empty one too) shows "Source DB Table: "<name>"
  // not exists." and leaves nothing chosen.
  void SelectTable(const QString& AName);
  // An empty choice: "choice or input table name"; the tree's table still
  // shown is reported as chosen.
  bool Validate() override;

  QLabel* const TableLabel;
  QComboBox* const TableCombo;
  QPushButton* const ShowDataButton;
  QString Schema;
  bool ShowViews = false;
  TDBDictionary* const Dictionary;

 private:
  bool FTreeChoiceUnreported = false;
  // The context of the combo's connection: it ends with the view.
  std::unique_ptr<QObject> FComboEvents = std::make_unique<QObject>();
};
