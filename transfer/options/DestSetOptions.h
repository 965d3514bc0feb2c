#pragma once
// The model of all destination items of a session: the item store type and
// one inner destination options from the session object factory (made when
// construction completes; create instances with NewModel).

#include <QString>
#include <QStringList>
#include <memory>

#include "transfer/base/DataConvertModel.h"
#include "transfer/options/DestOptions.h"

class TDestSetOptions : public TDataConvertModel {
 public:
  explicit TDestSetOptions(const QString& ADestType) : DestType(ADestType) {}

  // Asks the session object factory for the inner options of DestType.
  void AfterConstruction() override;

  // The source items the destination may refer to.
  virtual void SetReferableItems(const QStringList& AItems) = 0;
  // One text describing the destination.
  virtual QString ItemDesc() const = 0;
  // The write mode and what it does, for the summary; base: the inner
  // options'.
  virtual QString WriteModeDesc() const { return FDestOptions ? FDestOptions->WriteModeDesc() : QString(); }
  // The inner options' problems: those of the one destination they are
  // aimed at.
  QStringList RunProblems() override { return FDestOptions->RunProblems(); }

  TDestOptions* DestOptions() const { return FDestOptions.get(); }

  QString DestType;

 private:
  std::unique_ptr<TDestOptions> FDestOptions;
};
