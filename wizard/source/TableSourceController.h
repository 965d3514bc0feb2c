#pragma once
// The table source part: the schema and table sub-parts over the schema and
// table options of a TTableSourceOptions. A new schema or "Show Views"
// state refills the table list without telling the owner; a new table
// names the item after it, reads its sample and tells the owner. Next
// stays on the page for a table the source holds but cannot read.

#include <memory>

#include "wizard/source/SourceController.h"

class TSourceSchemaController;
class TSourceTableController;
class TTableSourceOptions;

class TTableSourceController : public TSourceController {
 public:
  TTableSourceController();
  ~TTableSourceController() override;

  // Raises "Cast Error: TDataConvertModel to TTableSourceOptions, Real type:
  // <class>" for another model.
  void SetModel(TDataConvertModel* AModel) override;
  // Raises "Cast Error: TPartUIPackage to TTableSourceUIPackage, Real type:
  // <class>" for another package.
  void InitUIForSubControllers() override;
  void SetItemName(const QString& AName) override;
  // Refuses a table the source holds but cannot read, saying why.
  bool Validate() override;
  virtual void TableChanged(QObject* ASender);

  TTableSourceOptions* Options = nullptr;
  const std::unique_ptr<TSourceSchemaController> SchemaController;
  const std::unique_ptr<TSourceTableController> TableController;

 private:
  void SetItemTexts(const QString& AName);
};
