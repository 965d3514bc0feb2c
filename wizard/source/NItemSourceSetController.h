#pragma once
// The source set of a set conversion: the choice part made for the source
// type (for tables the schema choice) and, for the file types whose wizard
// has a source-first page, the source part that shows the first chosen
// item.

#include <QString>
#include <memory>

#include "wizard/source/SourceSetController.h"

class TNItemSourceSetOptions;

class TNItemSourceSetController : public TSourceSetController {
 public:
  TNItemSourceSetController(const QString& ASourceType, const QString& ASetType);
  ~TNItemSourceSetController() override;

  // The model must be a TNItemSourceSetOptions.
  void SetModel(TDataConvertModel* AModel) override;
  // Raises "Cast Error: TPartUIPackage to TNItemSourceSetUIPackage, Real
  // type: <class>" for another package.
  void InitUIForSubControllers() override;

  // The source part shows the first chosen item.
  void ChoiceChanged();
  // The choice saved and announced: what Next on the source set page does
  // first.
  void SaveAndNotifyChoice();

  const QString SetType;
  TNItemSourceSetOptions* ItemOptions = nullptr;
  const std::unique_ptr<TDataConvertController> ChoiceController;

 private:
  std::unique_ptr<TSourceController> FSourceController;
};
