#pragma once
// The field-map grid of a table destination: the destination-field column
// is a list of the destination table's fields.

#include "wizard/fieldmap/FieldMapView.h"

class TTableFieldMapView : public TFieldMapView {
 public:
  explicit TTableFieldMapView(TFieldMapUIPackage& APackage);

  // The chosen item; empty when none.
  QString GetDestField(int ARow) const override;
  // The item equal to AName, letter case ignored; none when absent.
  void SetDestField(int ARow, const QString& AName) override;
  void SetDestFieldList(const QStringList& AList);
};
