#pragma once
// The abstract base of the models that list the chosen items of a many-item
// source set and point the set's inner source options at one of them.

#include <QString>
#include <QStringList>

#include "transfer/base/DataConvertModel.h"

class TSourceOptions;

class TSourceSetChoiceOptions : public TDataConvertModel {
 public:
  // Raises when no item is chosen.
  virtual QString FirstItemName() const = 0;
  virtual int ItemCount() const = 0;
  // Points ASourceOptions at chosen item AIndex.
  virtual void SelectItem(TSourceOptions& ASourceOptions, int AIndex) const = 0;
  // Position of AName among the chosen items; -1 when absent.
  virtual int IndexOfItem(const QString& AName) const = 0;
  // The chosen items themselves (not a copy).
  virtual const QStringList& ItemList() const = 0;
  // One text naming the set.
  virtual QString ItemDesc() const = 0;
  // The name a destination item created for source item AName gets.
  virtual QString NewItemName(const QString& AName) const { return AName; }
  virtual void UpdateItems(const QStringList& /*AItems*/) {}
};
