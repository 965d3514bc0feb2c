#pragma once
// Copies the field-map grid into the source options (the column selection)
// and the destination options (the field settings) and back, and gives the
// grid as a fields map string. Subclasses fill the source rows and the
// destination fields and follow changes of either side.

#include <QString>

#include "wizard/framework/DataConvertController.h"

class TDestOptions;
class TFieldMapView;
class TSourceOptions;

class TFieldMapController : public TDataConvertController {
 public:
  // Grid to models: the included rows become the column selection and, in
  // the same order, the destination field settings.
  void SaveOptions() override;
  // Models to grid.
  void LoadOptions() override;

  virtual QString MatchDateFormat(const QString& AFieldName, int AColumn);
  virtual void FillSourceFields() = 0;
  virtual void FillDestFieldList() = 0;
  // Not owned; date formats are offered when their matcher can detect.
  virtual void SetDestOptions(TDestOptions* AOptions);
  virtual void SourceChanged() = 0;
  virtual void DestChanged() = 0;

  // Not owned.
  void SetSourceOptions(TSourceOptions* AOptions) { SourceOptions = AOptions; }
  void UpdateDateFormats();
  void DetectDateFormat(const QString& AFieldName, int ARow);
  // The grid as a fields map string, and back. Reading parses every row
  // before the grid changes: a row of fewer than 3 parts or a flag that is
  // no boolean text raises an error that names the row, and the grid stays
  // as it was.
  QString GetFieldsMapText() const;
  void SetFieldsMapText(const QString& AText);

  TFieldMapView* FieldMapView = nullptr;
  TSourceOptions* SourceOptions = nullptr;
  TDestOptions* DestOptions = nullptr;
};
