#pragma once
// The source set of the set conversions: a choice model (for tables, the
// schema choice) lists the chosen items, and before each item the set's one
// inner source options are pointed at it and read its sample. The set type
// is "SetTypeNTo1" (TableSetToTable) or "SetTypeNToN" (TableSetToTableSet).

#include <QString>
#include <QStringList>
#include <memory>

#include "transfer/options/SourceSetOptions.h"
#include "wizard/source/SourceSetChoiceOptions.h"

class TNItemSourceSetOptions : public TSourceSetOptions {
 public:
  TNItemSourceSetOptions(const QString& ASourceType, const QString& ASetType);
  ~TNItemSourceSetOptions() override;

  // The inner options (told the set type), then the choice options.
  void AfterConstruction() override;

  // The choice's keys, then the inner options' keys.
  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  // The choice's keys; the inner options' keys (for a many-to-many set only
  // from a file that holds "MapColumns="); then the inner options are
  // pointed at the first chosen item and read its sample.
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  // The same choice and the same column choice of the inner options (in a
  // many-to-many set only while its columns are mapped); not the item the
  // inner options read last.
  bool IsEqual(const TDataConvertModel& AOther) const override;
  void Refresh() override;

  void UpdateItems(const QStringList& AItems) override;
  // Points the inner options at chosen item AIndex; a many-to-many set then
  // drops their column selection unless columns are mapped; then the sample.
  void SelectItem(int AIndex) override;
  int ItemCount() const override;
  QString ItemDesc() const override;
  // What keeps each chosen item from being read, the inner options aimed
  // at each in turn (and left at the last). The column choice is not
  // looked at: one choice serves every table by its positions, whatever
  // each table names its columns.
  QStringList RunProblems() override;
  // The inner options aimed at chosen item AIndex, and what keeps it from
  // being read.
  QStringList ItemRunProblems(int AIndex);

  int IndexOfItem(const QString& AName) const;
  const QStringList& ItemList() const;
  QString NewItemName(const QString& AName) const;

  TSourceSetChoiceOptions* ChoiceOptions() const { return FChoiceOptions.get(); }

  QString SetType;

 private:
  std::unique_ptr<TSourceSetChoiceOptions> FChoiceOptions;
};
