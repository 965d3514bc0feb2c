#pragma once
// The field map of a table destination: the destination fields are the
// destination table's columns, matched to the source columns by name,
// cleaned name or position, each with the date format detected over the
// source sample; an update key must be one of the mapped fields.

#include <QStringList>

#include "wizard/fieldmap/FieldMapController.h"

class TTableDestOptions;
class TTableFieldMapView;

class TTableFieldMapController : public TFieldMapController {
 public:
  // Raises "Cast Error: TPartUIPackage to TFieldMapUIPackage, Real type:
  // <class>" for another package.
  void BindUIPackage(TPartUIPackage* APackage) override;
  // "Please check Update Key: <key>" when the key is not mapped.
  bool Validate() override;
  void FillSourceFields() override;
  void FillDestFieldList() override;
  // The options must be TTableDestOptions.
  void SetDestOptions(TDestOptions* AOptions) override;
  void SourceChanged() override;
  // A new map only for another table or other columns: a change of the
  // write mode or key keeps the user's.
  void DestChanged() override;
  void LoadOptions() override;

  // The user picked a destination field in the row: its date format again.
  void DestFieldEdited(int ARow);
  void AutoMatchIfReady();

  TTableFieldMapView* TableFieldMapView = nullptr;
  TTableDestOptions* TableDestOptions = nullptr;

 private:
  // The schema, table and columns the grid was made for.
  QStringList MappedDest() const;

  QStringList FMappedDest;
};
