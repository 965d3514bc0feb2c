#pragma once
// The choice of a table set: the source schema controls and the schema's
// table list. A new schema or "Show Views" state refills the list with all
// of its tables checked, without telling the owner; the checked tables
// reach the options when the choice is saved (on Next, or before a run or a
// save).

#include <memory>

#include "wizard/framework/DataConvertController.h"

class TSchemaChoiceOptions;
class TSourceItemsController;
class TSourceSchemaController;

class TSchemaChoiceController : public TDataConvertController {
 public:
  TSchemaChoiceController();
  ~TSchemaChoiceController() override;

  // Raises "Cast Error: TDataConvertModel to TSchemaChoiceOptions, Real
  // type: <class>" for another model.
  void SetModel(TDataConvertModel* AModel) override;
  // Raises "Cast Error: TPartUIPackage to TSchemaChoiceUIPackage, Real type:
  // <class>" for another package.
  void InitUIForSubControllers() override;
  // The list shows the loaded schema's tables before the loaded names are
  // checked among them.
  void LoadOptions() override;

  void SchemaChanged();
  // Once both the package and the model are set, the list shows the
  // schema's tables.
  void FillItemsIfReady();

  TSchemaChoiceOptions* Options = nullptr;
  const std::unique_ptr<TSourceSchemaController> SchemaController;
  const std::unique_ptr<TSourceItemsController> ItemsController;
};
