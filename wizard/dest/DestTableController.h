#pragma once
// Copies the table controls of a table destination into its table options
// and back; proposes the table named like the source item when the source
// changes.

#include "wizard/dest/DestController.h"

class TDestSchemaOptions;
class TDestTableOptions;
class TDestTableView;

class TDestTableController : public TDestController {
 public:
  void SaveOptions() override;
  void LoadOptions() override;
  // Raises "Cast Error: TPartUIPackage to TDestTableUIPackage, Real type:
  // <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
  void SetModel(TDataConvertModel* AModel) override;
  void SetSourceOptions(TSourceOptions* AOptions) override;
  // The owning part shows the result.
  void ViewResult() override {}

  void SetSchema(const TDestSchemaOptions& ASchemaOptions);
  void ProposeTable();

  TDestTableOptions* TableOptions = nullptr;
  TDestTableView* TableView = nullptr;
};
