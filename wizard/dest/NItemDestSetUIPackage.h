#pragma once
// The destination area of a many-to-many conversion: the container controls
// made for the destination type (for tables the schema container).

#include <QString>
#include <memory>

#include "wizard/framework/PartUIPackage.h"

class TNItemDestSetUIPackage : public TPartUIPackage {
 public:
  explicit TNItemDestSetUIPackage(const QString& ADestType);
  ~TNItemDestSetUIPackage() override;

  void BindForm(QWidget* AForm) override;

  const std::unique_ptr<TPartUIPackage> ContainPackage;
};
