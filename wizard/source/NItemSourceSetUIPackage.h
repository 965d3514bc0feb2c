#pragma once
// The source area of a set conversion: the choice controls made for the
// source type and, for the file types whose wizard has a source-first page,
// the source part's controls.

#include <QString>
#include <memory>

#include "wizard/framework/PartUIPackage.h"
#include "wizard/source/SourceUIPackage.h"

class TNItemSourceSetUIPackage : public TPartUIPackage {
 public:
  TNItemSourceSetUIPackage(const QString& ASourceType, const QString& ASetType);
  ~TNItemSourceSetUIPackage() override;

  // The choice controls, then the source part's when there is one.
  void BindForm(QWidget* AForm) override;

  const std::unique_ptr<TPartUIPackage> ChoicePackage;
  // Null unless the source type needs the source-first page.
  std::unique_ptr<TSourceUIPackage> SourcePackage;
};
