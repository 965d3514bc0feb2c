#pragma once
// The schema controls of a table destination over the target dictionary. A
// database without schemas (SQLite) hides the combo and its label. Where
// the page lists the schema's tables, the list follows the schema.

#include <QString>

#include "wizard/framework/DataConvertView.h"

class QComboBox;
class QLabel;
class QTableWidget;
class TDBDictionary;
class TDestSchemaUIPackage;

class TDestSchemaView : public TDataConvertView {
 public:
  explicit TDestSchemaView(TDestSchemaUIPackage& APackage);

  QString GetSchema() const;
  // The item equal to AName (letter case aside); a name not listed is said
  // to be missing and none is chosen, as is none for an empty name. Then the
  // table list.
  void SelectSchema(const QString& AName);
  void FillSchemas();
  void FillTableList();
  // The user chose a schema: the table list (with the wait cursor), then
  // the change notice.
  void SchemaChanged(QObject* ASender);
  // "choice or input schema name" when there are schemas and none is chosen.
  bool Validate() override;

  QLabel* const SchemaLabel;
  QComboBox* const SchemaCombo;
  QTableWidget* const TableList;
  TDBDictionary* const Dictionary;
};
