#pragma once
// The schema controls of a table source over the source dictionary. A
// database without schemas (SQLite) hides the schema label and combo and
// puts "Show Views" in the combo's place. Only the user's choices report:
// the view fills the list, selects a schema and sets the box with their
// signals blocked (a missing schema must not save the empty text over the
// name being loaded); the table list follows the loaded state through the
// table part's own load.

#include "wizard/framework/DataConvertView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TDBDictionary;
class TSourceSchemaUIPackage;

class TSourceSchemaView : public TDataConvertView {
 public:
  explicit TSourceSchemaView(TSourceSchemaUIPackage& APackage);

  void HideSchemaControls();
  // The dictionary's schemas; its selected schema, else its default one,
  // chosen.
  void FillSchemaList();
  // Nothing for an empty name; a name the combo lacks (letter case ignored)
  // shows "Source DB Schema: "<name>" not exists.".
  void SelectSchema(const QString& AName);
  QString GetSchema() const;
  bool GetShowViews() const;
  void SetShowViews(bool AValue);
  // A combo with items needs a schema: "choice or input schema name".
  bool Validate() override;

  QLabel* const SchemaLabel;
  QComboBox* const SchemaCombo;
  QCheckBox* const ShowViewsCheck;
  TDBDictionary* const Dictionary;
};
