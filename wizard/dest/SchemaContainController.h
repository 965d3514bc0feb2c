#pragma once
// The container of a table-set destination: the destination schema (a new
// one tells the owner) and the write mode of every table (saved with the
// rest, never announced).

#include <memory>

#include "wizard/dest/DestSetContainController.h"

class TDestBatchDBController;
class TDestSchemaController;
class TSchemaContainOptions;

class TSchemaContainController : public TDestSetContainController {
 public:
  TSchemaContainController();
  ~TSchemaContainController() override;

  // Raises "Cast Error: TDataConvertModel to TSchemaContainOptions, Real
  // type: <class>" for another model.
  void SetModel(TDataConvertModel* AModel) override;
  // Raises "Cast Error: TPartUIPackage to TSchemaContainUIPackage, Real
  // type: <class>" for another package.
  void InitUIForSubControllers() override;

  TSchemaContainOptions* Options = nullptr;
  const std::unique_ptr<TDestSchemaController> SchemaController;
  const std::unique_ptr<TDestBatchDBController> BatchController;
};
