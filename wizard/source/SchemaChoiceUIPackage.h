#pragma once
// The controls of a table set's choice: the source schema controls and the
// table list, on one page.

#include <memory>

#include "wizard/framework/PartUIPackage.h"
#include "wizard/source/SourceItemsUIPackage.h"
#include "wizard/source/SourceSchemaUIPackage.h"

class TSchemaChoiceUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  const std::unique_ptr<TSourceSchemaUIPackage> SchemaPackage = std::make_unique<TSourceSchemaUIPackage>();
  const std::unique_ptr<TSourceItemsUIPackage> ItemsPackage = std::make_unique<TSourceItemsUIPackage>();
};
