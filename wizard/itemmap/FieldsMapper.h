#pragma once
// Edits the field map of one source table of a many-to-many item map: the
// kept map of the table when it has a non-empty one, else the default
// mapping of the source table onto the destination table that the
// destination options describe. The map being edited is held as a fields
// map string until it is stored back by the caller.

#include <QString>
#include <memory>

class TDestOptions;
class TFieldMapController;
class TFieldMapUIPackage;
class TMapFieldsDlg;
class TSourceOptions;
class TStringList;

class TFieldsMapper {
 public:
  TFieldsMapper();
  ~TFieldsMapper();
  TFieldsMapper(const TFieldsMapper&) = delete;
  TFieldsMapper& operator=(const TFieldsMapper&) = delete;

  // Loads the map of ASourceTable and edits it in the "Map Fields" dialog;
  // whether the dialog was accepted.
  bool Execute(const QString& ASourceTable);
  // Edits the map being edited in the dialog (shown modally, captioned
  // "Map Fields: <source table> -> <destination table>"); an accepted
  // dialog's grid becomes the map, a cancelled one leaves it as it was.
  bool EditInDialog();
  // The controller that shows the map in the dialog's grid; not owned. It
  // gets the mapper's package when the dialog is first made.
  void SetFieldMapController(TFieldMapController* AController) { FieldMapController = AController; }
  // The dialog, made on first use.
  TMapFieldsDlg& Dialog();

  // Loads the kept map of SourceTable, else the default one.
  void LoadFieldsMap();
  // The default mapping of the two tables the options describe now; the
  // destination options are reset to the destination table's fields.
  void LoadDefaultFieldsMap();
  // The map being edited.
  QString GetFieldsMapText() const { return FFieldsMapText; }
  // Replaces the map being edited (what an edit of its rows gives).
  void SetFieldsMapText(const QString& AText) { FFieldsMapText = AText; }

  // All borrowed: the source set's inner source options, the destination
  // set's inner destination options and the item map's kept field maps.
  TSourceOptions* SourceOptions = nullptr;
  TDestOptions* DestOptions = nullptr;
  TStringList* FieldsMaps = nullptr;
  // The source table whose map is being edited.
  QString SourceTable;

  TFieldMapController* FieldMapController = nullptr;

 private:
  QString FFieldsMapText;
  std::unique_ptr<TMapFieldsDlg> FDialog;
  std::unique_ptr<TFieldMapUIPackage> FPackage;
};
