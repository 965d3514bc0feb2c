#pragma once
// Pairs the items of the source set with those of the destination set and
// makes one pair current at a time. The one-to-one, many-to-one and
// many-to-many forms derive from it and store their item maps.

#include <QStringList>
#include <vector>

#include "transfer/base/DataConvertModel.h"

class TDestSetOptions;
class TSourceSetOptions;

// The tables of one item of a run, as the map can tell them before the run.
struct TItemTables {
  QString SourceSchema, SourceTable;
  // As the destination spells them; a table to be created under the name it
  // will have.
  QString DestSchema, DestTable;
  bool DestCreated = false;  // the destination lacks the table: the run creates it
  bool Appends = false;      // the item's rows are appended
  bool Replaces = false;     // the item's rows replace those of its table
};

class TItemMapOptions : public TDataConvertModel {
 public:
  // Both sets are owned by the session.
  virtual void SetSourceSet(TSourceSetOptions* ASet) { SourceSet = ASet; }
  virtual void SetDestSet(TDestSetOptions* ASet) { DestSet = ASet; }
  // The source set's item count.
  virtual int ItemCount() const;
  // Makes pair AIndex current in both sets, with the destination's item
  // flags.
  virtual void SelectItem(int AIndex) = 0;
  // Called after each item's run.
  virtual void AfterConvertOne(int /*AIndex*/) {}
  // The source set's problems, then the destination set's.
  QStringList RunProblems() override;
  // What readying the current pair's destination, or finishing it after its
  // run, could not do as asked (a created table without a key the
  // destination cannot build), one line each for the run's log; each line
  // once.
  virtual QStringList TakeNotes() { return {}; }
  // The tables of each item of the run, in item order, for the order in
  // which the items go; empty where the items do not write tables of their
  // own (base), so they go in their order.
  virtual std::vector<TItemTables> ItemTables() { return {}; }

  TSourceSetOptions* SourceSet = nullptr;
  TDestSetOptions* DestSet = nullptr;
};
