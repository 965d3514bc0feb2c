#pragma once
// The UI package of a whole session: its eight parts, made at construction
// in the order of the fields below. The wizards bind each part to its own
// page; BindForm binds them all to one form.

#include <memory>

#include "transfer/options/ConvertTypeOptions.h"
#include "wizard/framework/PartUIPackage.h"
#include "wizard/framework/UIPackage.h"
#include "wizard/itemmap/ItemMapUIPackage.h"
#include "wizard/run/ConvertExecuteUIPackage.h"
#include "wizard/run/ConvertMiscUIPackage.h"
#include "wizard/run/ConvertRowsSelectUIPackage.h"
#include "wizard/session/UIPackagePartFactory.h"

class TConvertUIPackage : public TUIPackage {
 public:
  // AConvertTypeOptions is not owned and must outlive the package; AFactory
  // (the session object factory) is used only here.
  TConvertUIPackage(const TConvertTypeOptions* AConvertTypeOptions, TUIPackagePartFactory& AFactory);

  void BindForm(QWidget* AForm) override;

  const TConvertTypeOptions* const ConvertTypeOptions;
  const std::unique_ptr<TPartUIPackage> SourceArea;
  const std::unique_ptr<TPartUIPackage> DestArea;
  const std::unique_ptr<TItemMapUIPackage> ItemMap;
  const std::unique_ptr<TPartUIPackage> FieldMap;
  const std::unique_ptr<TPartUIPackage> Preview;
  const std::unique_ptr<TConvertRowsSelectUIPackage> RowsSelect;
  const std::unique_ptr<TConvertExecuteUIPackage> Execute;
  const std::unique_ptr<TConvertMiscUIPackage> Misc;
};
