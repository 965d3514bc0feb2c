#pragma once
// Edits the field map of one source table of a many-to-many item map: the
// kept map of the table when it has a non-empty one, else the default
// mapping of the source table onto the destination table that the
// destination options describe. The map being edited is held as a fields
// map string until it is stored back by the caller.

#include <QString>

class TDestOptions;
class TSourceOptions;
class TStringList;

class TFieldsMapper {
 public:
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

 private:
  QString FFieldsMapText;
};
