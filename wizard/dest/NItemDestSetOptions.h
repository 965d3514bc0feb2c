#pragma once
// The destination set of a many-to-many conversion: a container (for
// tables, the destination schema with the set's write mode) and the one
// inner destination options, aimed at each item's destination in turn.

#include <memory>

#include "transfer/options/DestSetOptions.h"
#include "wizard/dest/DestSetContainOptions.h"

class TNItemDestSetOptions : public TDestSetOptions {
 public:
  explicit TNItemDestSetOptions(const QString& ADestType);
  ~TNItemDestSetOptions() override;

  // The inner options, then the container options.
  void AfterConstruction() override;

  // Saving, loading and comparing are the container's.
  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;
  void Refresh() override;
  // The container's: the inner options are aimed at each item by the map.
  QStringList RunProblems() override { return FContainOptions->RunProblems(); }

  // AItems: the item's destination first, the source item's name second.
  void SetReferableItems(const QStringList& AItems) override;
  QString ItemDesc() const override;
  // The container's.
  QString WriteModeDesc() const override { return FContainOptions->WriteModeDesc(); }

  TDestSetContainOptions* ContainOptions() const { return FContainOptions.get(); }

 private:
  std::unique_ptr<TDestSetContainOptions> FContainOptions;
};
