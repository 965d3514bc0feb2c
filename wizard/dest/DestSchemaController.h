#pragma once
// Copies the schema controls of a table destination into its schema options
// and back.

#include "wizard/framework/DataConvertController.h"

class TDestSchemaOptions;
class TDestSchemaView;

class TDestSchemaController : public TDataConvertController {
 public:
  void SaveOptions() override;
  void LoadOptions() override;
  // Raises "Cast Error: TPartUIPackage to TDestSchemaUIPackage, Real type:
  // <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
  void SetModel(TDataConvertModel* AModel) override;

  TDestSchemaOptions* SchemaOptions = nullptr;
  TDestSchemaView* SchemaView = nullptr;
};
