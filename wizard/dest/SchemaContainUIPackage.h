#pragma once
// The controls of a table-set destination's container: the destination
// schema controls with the schema's table list, and the write mode.

#include <memory>

#include "wizard/dest/DestBatchDBUIPackage.h"
#include "wizard/dest/DestSchemaUIPackage.h"
#include "wizard/framework/PartUIPackage.h"

class TSchemaContainUIPackage : public TPartUIPackage {
 public:
  void BindForm(QWidget* AForm) override;

  const std::unique_ptr<TDestSchemaUIPackage> SchemaPackage = std::make_unique<TDestSchemaUIPackage>();
  const std::unique_ptr<TDestBatchDBUIPackage> BatchPackage = std::make_unique<TDestBatchDBUIPackage>();
};
