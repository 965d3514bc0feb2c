#pragma once
// The model of a many-to-many item map's destination column: which
// destination each item goes to, and the preparation of that destination
// before and after each item. The base stores nothing; the table form keeps
// the pairs and the per-table field maps and creates missing tables.

#include <QString>
#include <QStringList>

#include "transfer/base/DataConvertModel.h"
#include "transfer/options/ItemMapOptions.h"
#include "wizard/keys/ItemMapItem.h"

class TDestSetOptions;
class TSourceSetOptions;

class TItemMapDestColumnOptions : public TDataConvertModel {
 public:
  void SaveToFile(const QString& /*AFileName*/, const QString& /*ASection*/) const override {}
  void LoadFromFile(const QString& /*AFileName*/, const QString& /*ASection*/) override {}
  bool IsEqual(const TDataConvertModel& /*AOther*/) const override { return true; }

  // Puts the field map of source item ASourceItem into both sets' inner
  // options.
  virtual void ApplyItemFieldsMap(const QString& /*ASourceItem*/) {}
  // Readies the destination ADestName for the next item; returns the name
  // the item is written to.
  virtual QString PrepareDestItem(const QString& ADestName) { return ADestName; }
  virtual void AfterConvertItem(int /*AIndex*/) {}
  // What PrepareDestItem and AfterConvertItem could not do as asked, for the
  // run's log (TItemMapOptions::TakeNotes).
  virtual QStringList TakeNotes() { return {}; }
  // The destination of list item AIndex.
  virtual QString DestItemName(int AIndex) const = 0;
  // What keeps the pair of ASourceItem and destination ADestName from
  // running: ADestName as the run names it (a "To Be Created" one the
  // source's own name, AToBeCreated true), the source set's inner options
  // aimed at ASourceItem when ASourceRead. Writes nothing.
  virtual QStringList PairProblems(const QString& /*ASourceItem*/, const QString& /*ADestName*/,
                                   bool /*AToBeCreated*/, bool /*ASourceRead*/) {
    return {};
  }

  // The destination tables of ADestName as the run will write it (a "To Be
  // Created" one the source's own name): the destination part of ATables.
  // False where the destination is no table of a database. Writes nothing.
  virtual bool DescribeDestTable(const QString& /*ADestName*/, TItemTables& /*ATables*/) { return false; }

  TItemMapItems* Items = nullptr;          // the map's, not owned
  TSourceSetOptions* SourceSet = nullptr;  // the session's, not owned
  TDestSetOptions* DestSet = nullptr;      // the session's, not owned
};
