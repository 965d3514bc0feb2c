#pragma once
// The item map of a set of source tables written into a set of destination
// tables: an owned list of pairs (source table, destination table or "To Be
// Created") in grid order, with a source and a destination column model
// from the session object factory. Before each item the pair's source table
// is selected, a "To Be Created" destination becomes the source table's own
// name and is prepared (created when missing; a failed creation fails the
// item), and the destination set is aimed at it with the pair's field map.

#include <memory>

#include "transfer/options/ItemMapOptions.h"
#include "wizard/itemmap/ItemMapDestColumnOptions.h"
#include "wizard/itemmap/ItemMapSourceColumnOptions.h"
#include "wizard/keys/ItemMapItem.h"

class TConvertTypeOptions;

class TNToNItemMapOptions : public TItemMapOptions {
 public:
  explicit TNToNItemMapOptions(const TConvertTypeOptions& AOptions);
  ~TNToNItemMapOptions() override;
  TNToNItemMapOptions(const TNToNItemMapOptions&) = delete;
  TNToNItemMapOptions& operator=(const TNToNItemMapOptions&) = delete;

  // The source column's keys, then the destination column's.
  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  // The same pairs in the same order and equal destination columns.
  bool IsEqual(const TDataConvertModel& AOther) const override;

  void SetSourceSet(TSourceSetOptions* ASet) override;
  void SetDestSet(TDestSetOptions* ASet) override;
  // The selected pairs.
  int ItemCount() const override;
  // Readies selected pair AIndex of the run (see the class comment).
  void SelectItem(int AIndex) override;
  void AfterConvertOne(int AIndex) override;
  // The destination set's problems, then each selected pair's: a source
  // table the session does not choose or the source lacks, and the pair's
  // destination and field map (PairProblems). Creates no table.
  QStringList RunProblems() override;
  // The destination column's.
  QStringList TakeNotes() override;
  // Each selected pair's source table and its destination as the
  // destination column describes it; empty when the column describes none.
  std::vector<TItemTables> ItemTables() override;

  // The list position of the AIndex-th selected pair (from 0); raises
  // "TNToNItemMapOptions.GetOriginIndex(<n>)" when there is none.
  int OriginIndex(int AIndex) const;

  TItemMapItems Items;
  std::unique_ptr<TItemMapSourceColumnOptions> SourceColumnOptions;
  std::unique_ptr<TItemMapDestColumnOptions> DestColumnOptions;
};
