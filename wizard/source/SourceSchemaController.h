#pragma once
// Copies the schema controls of a table source into its schema options and
// back.

#include "wizard/framework/DataConvertController.h"

class TSourceSchemaOptions;
class TSourceSchemaUIPackage;
class TSourceSchemaView;

class TSourceSchemaController : public TDataConvertController {
 public:
  void SaveOptions() override;
  void LoadOptions() override;
  // Raises "Cast Error: TPartUIPackage to TSourceSchemaUIPackage, Real type:
  // <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
  void SetModel(TDataConvertModel* AModel) override;

  TSourceSchemaOptions* SchemaOptions = nullptr;
  TSourceSchemaView* SchemaView = nullptr;
};
