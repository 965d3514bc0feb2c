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
  // The item equal to AName; a name not listed picks the first item (an
  // empty one picks none). Then the table list.
  void SelectSchema(const QString& AName);
  void FillSchemas();
  void FillTableList();
  // The user chose a schema: the table list (with the wait cursor), then
  // the change notice.
  void SchemaChanged(QObject* ASender);

  QLabel* const SchemaLabel;
  QComboBox* const SchemaCombo;
  QTableWidget* const TableList;
  TDBDictionary* const Dictionary;
};
