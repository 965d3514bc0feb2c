#pragma once
// The table destination part: the schema and table sub-parts over the
// schema and table options of a TTableDestOptions. A new schema refills the
// table list and keeps the table of the shown name when the schema holds
// one; like a change of the table controls it saves them and tells the
// owner. After a run it shows the destination table's rows.

#include <memory>

#include "wizard/dest/DestController.h"

class TDestSchemaController;
class TDestTableController;
class TTableDestOptions;

class TTableDestController : public TDestController {
 public:
  TTableDestController();
  ~TTableDestController() override;

  // Keeps the table options' copy of the schema equal to the schema.
  void SaveOptions() override;
  void SetModel(TDataConvertModel* AModel) override;
  // Raises "Cast Error: TPartUIPackage to TTableDestUIPackage, Real type:
  // <class>" for another package.
  void InitUIForSubControllers() override;
  void SetSourceOptions(TSourceOptions* AOptions) override;
  void SourceChanged() override;
  // The destination table's rows in the result window (ResultWindow.h).
  void ViewResult() override;

  TTableDestOptions* Options = nullptr;
  const std::unique_ptr<TDestSchemaController> SchemaController;
  const std::unique_ptr<TDestTableController> TableController;
};
