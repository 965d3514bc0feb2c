#pragma once
// Copies the table controls of a table source into its table options and
// back, and follows a change of the schema sub-part.

#include <QString>

#include "wizard/framework/DataConvertController.h"

class TSourceSchemaOptions;
class TSourceTableOptions;
class TSourceTableView;

class TSourceTableController : public TDataConvertController {
 public:
  void SaveOptions() override;
  void LoadOptions() override;
  // Raises "Cast Error: TPartUIPackage to TSourceTableUIPackage, Real type:
  // <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
  void SetModel(TDataConvertModel* AModel) override;

  // The table list follows the schema and "Show Views" of ASchemaOptions.
  void SchemaChanged(const TSourceSchemaOptions& ASchemaOptions);
  void SelectTable(const QString& AName);

  TSourceTableOptions* TableOptions = nullptr;
  TSourceTableView* TableView = nullptr;
};
