#pragma once
// A data-showing source: it wraps the source part of its origin type;
// whenever that part changes it reads the source's sample, once, shows it
// in the page's grid (an empty grid when the read failed) and tells its own
// owner.

#include <QString>
#include <memory>

#include "wizard/source/SourceController.h"
#include "wizard/source/SourceDataGridMapper.h"

class TShowDataSourceController : public TSourceController {
 public:
  explicit TShowDataSourceController(const QString& AOriginType);
  ~TShowDataSourceController() override;

  // The wrapped part gets the same model (which must be TSourceOptions).
  void SetModel(TDataConvertModel* AModel) override;
  // Raises "Cast Error: TPartUIPackage to TShowDataSourceUIPackage, Real
  // type: <class>" for another package.
  void InitUIForSubControllers() override;
  void SetItemName(const QString& AName) override;

  const QString OriginType;
  const std::unique_ptr<TSourceController> InnerController;
  TSourceDataGridMapper Mapper;

 private:
  void InnerChanged(QObject* ASender);
};
