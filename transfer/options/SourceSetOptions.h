#pragma once
// The model of all source items of a session: the item store type and one
// inner source options that it re-aims at whichever item is current. The
// inner options come from the session object factory when construction
// completes (create instances with NewModel).

#include <QString>
#include <QStringList>
#include <memory>

#include "transfer/base/DataConvertModel.h"
#include "transfer/options/SourceOptions.h"

class TSourceSetOptions : public TDataConvertModel {
 public:
  explicit TSourceSetOptions(const QString& ASourceType) : SourceType(ASourceType) {}

  // Asks the session object factory for the inner options of SourceType.
  void AfterConstruction() override;

  // The names of the items that succeeded in the last run; the base keeps
  // nothing.
  virtual void UpdateItems(const QStringList& /*AItems*/) {}
  // Aims the inner options at item AIndex.
  virtual void SelectItem(int AIndex) = 0;
  virtual int ItemCount() const = 0;
  // One text describing the items.
  virtual QString ItemDesc() const = 0;
  // The inner options' problems: those of the one item they are aimed at.
  QStringList RunProblems() override { return FSourceOptions->RunProblems(); }

  TSourceOptions* SourceOptions() const { return FSourceOptions.get(); }

  QString SourceType;

 private:
  std::unique_ptr<TSourceOptions> FSourceOptions;
};
