#pragma once
// The model of a many-to-many item map's source column: it works on the
// map's item list. The base stores nothing; the table form reads the chosen
// source tables.

#include <QStringList>

#include "transfer/base/DataConvertModel.h"
#include "wizard/keys/ItemMapItem.h"

class TSourceSetOptions;

class TItemMapSourceColumnOptions : public TDataConvertModel {
 public:
  void SaveToFile(const QString& /*AFileName*/, const QString& /*ASection*/) const override {}
  void LoadFromFile(const QString& /*AFileName*/, const QString& /*ASection*/) override {}
  bool IsEqual(const TDataConvertModel& /*AOther*/) const override { return true; }

  // The items' source names, in list order.
  QStringList SourceItemNames() const;
  // One selected item per name, with an empty destination, in place of the
  // list's items.
  void SetSourceItems(const QStringList& ANames);

  TItemMapItems* Items = nullptr;           // the map's, not owned
  TSourceSetOptions* SourceSet = nullptr;   // the session's, not owned
};
