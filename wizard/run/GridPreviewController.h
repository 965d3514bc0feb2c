#pragma once
// The preview of a table destination: the source's sample under the
// destination field names that the field map gives, with the columns that
// are not converted hidden (width 0).

#include "wizard/run/PreviewController.h"

class QTableWidget;

class TGridPreviewController : public TPreviewController {
 public:
  // The package must be a TGridPreviewUIPackage.
  void BindUIPackage(TPartUIPackage* APackage) override;
  void LoadOptions() override;
  // The grid's selection becomes the whole column; when the columns do
  // not all fit, the column becomes the left-most one shown. A column
  // beyond the last is ignored.
  void SelectColumn(int AColumn) override;
  void SourceChanged() override;
  void FieldMapChanged() override;

  void ShowHeaders();
  void ShowSample();
  void HideUnselectedColumns();

  QTableWidget* Grid = nullptr;
};
