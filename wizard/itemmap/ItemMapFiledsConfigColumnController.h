#pragma once
// The "Fields" column of the many-to-many item map: one field map per
// source table, kept in the destination column's FieldsMaps. It makes the
// default map for rows that lack one when a session is loaded, replaces
// every row's map by its default when the source tables or the destination
// schema change (edited maps included), stores an edited map, and checks
// before the run that every included row has a complete map. The rows are
// the item map's pairs in grid order; a row whose destination is empty or
// "To Be Created" has no map to make or store.

#include <QString>
#include <functional>
#include <memory>

#include "wizard/framework/DataConvertController.h"
#include "wizard/itemmap/FieldsMapper.h"

class QTableWidget;
class TItemMapFiledsConfigColumnView;
class TNToNItemMapOptions;
class TTableFieldMapController;
class TTableItemMapDestColumnOptions;

class TItemMapFiledsConfigColumnController : public TDataConvertController {
 public:
  // The source tables or the destination schema changed.
  virtual void SourceChanged() = 0;
  // The user picked another destination in row ARow.
  virtual void RowDestChanged(int /*ARow*/) {}

  // Runs before a row's map is edited, so that the rows hold what the grid
  // shows.
  std::function<void()> BeforeRowEdit;
};

class TTableItemMapFiledsConfigColumnController : public TItemMapFiledsConfigColumnController {
 public:
  // Edits the mapper's current map; false when the edit was cancelled.
  using TFieldsMapEditor = std::function<bool(TFieldsMapper&)>;

  TTableItemMapFiledsConfigColumnController();
  ~TTableItemMapFiledsConfigColumnController() override;

  // AModel must be a TNToNItemMapOptions ("Cast Error: TDataConvertModel to
  // TNToNItemMapOptions, Real type: <class>") whose destination column is a
  // TTableItemMapDestColumnOptions.
  void SetModel(TDataConvertModel* AModel) override;
  // The package must be a TItemMapUIPackage ("Cast Error: TPartUIPackage to
  // TItemMapUIPackage, Real type: <class>"); the fields column's view, then
  // every row gets its default map.
  void BindUIPackage(TPartUIPackage* APackage) override;
  void SourceChanged() override;
  // The row's kept map belonged to the destination before: the default one.
  void RowDestChanged(int ARow) override { MakeDefaultFieldsMap(ARow); }
  // Loading a session: rows without a kept map get the default one.
  void LoadOptions() override;
  // Nothing: the maps are kept in the model already.
  void SaveOptions() override;
  // Every included row whose destination is not "To Be Created" needs a
  // map, and every included row of it a source and a destination field.
  // Raises "'<text>' is not a valid boolean value" for a row flag that is
  // no boolean text.
  bool Validate() override;

  // Points the sides at row ARow, loads its map, lets AEditor change it and
  // stores it when the editor accepts; returns whether it accepted.
  bool EditFieldsMap(int ARow, const TFieldsMapEditor& AEditor);
  // The selected row's map in the "Map Fields" dialog.
  bool EditFieldsMap(int ARow);
  void FieldsClicked();
  // The source set reads the row's source table, the destination set
  // describes the row's destination table.
  void SelectRowItem(int ARow);
  // Keeps the mapper's current map as the row's, unless the row has no
  // destination to map to.
  void StoreFieldsMap(int ARow);
  void MakeDefaultFieldsMap(int ARow);
  void RefreshAllFieldsMaps();
  // Saved maps stay as they are.
  void FillMissingFieldsMaps();

  TNToNItemMapOptions* ItemMapOptions = nullptr;
  TTableItemMapDestColumnOptions* DestColumnOptions = nullptr;
  TFieldsMapper FieldsMapper;
  // Shows the map being edited in the mapper's dialog.
  const std::unique_ptr<TTableFieldMapController> FieldMapController;
  TItemMapFiledsConfigColumnView* FieldsView = nullptr;

 private:
  int RowCount() const;
  QString RowSourceTable(int ARow) const;
  QString RowDestTable(int ARow) const;
  bool RowHasDest(int ARow) const;
  // Shows AText through the page and brings row ARow into view.
  bool Fail(int ARow, const QString& AText);

  QTableWidget* FGrid = nullptr;
};
