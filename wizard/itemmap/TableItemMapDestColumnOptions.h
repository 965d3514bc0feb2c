#pragma once
// The destination column of a table-set item map: the pairs (kept under
// "TableMaps"), one field map per source table (kept under "FieldsMaps" as
// "<source table>=<fields map string>" entries), and the creation of a
// destination table that the destination schema does not hold yet, with
// its indexes built after the item's rows.

#include <QString>
#include <memory>

#include "foundation/StringList.h"
#include "wizard/itemmap/ItemMapDestColumnOptions.h"

class TCreateDestTableCommand;
class TFieldsMapStringTranslator;
class TTableCreateHelper;

class TTableItemMapDestColumnOptions : public TItemMapDestColumnOptions {
 public:
  TTableItemMapDestColumnOptions();
  ~TTableItemMapDestColumnOptions() override;

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  // The pairs are rebuilt from "TableMaps", keeping only selected rows (an
  // empty or missing value gives none).
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  // The same field maps in the same order (the pairs are the map's to
  // compare).
  bool IsEqual(const TDataConvertModel& AOther) const override;

  // A table created for this item gets a new field map of all its columns;
  // otherwise the kept map of ASourceItem is applied, and a source table
  // without one (a table made by an earlier run) gets the default map.
  void ApplyItemFieldsMap(const QString& ASourceItem) override;
  // Creates ADestName in the destination schema when the schema lacks it;
  // returns the name the table goes by (an existing table's as the schema
  // spells it).
  QString PrepareDestItem(const QString& ADestName) override;
  // Builds the indexes of a table created for this item.
  void AfterConvertItem(int AIndex) override;
  // Keys and indexes a created table was made without.
  QStringList TakeNotes() override;
  QString DestItemName(int AIndex) const override;
  // A destination the schema lacks (unless it is to be created), and the
  // columns of the source table's kept field map that either table lacks.
  QStringList PairProblems(const QString& ASourceItem, const QString& ADestName, bool AToBeCreated,
                           bool ASourceRead) override;
  // The schema's table of that name, or the one the run creates, and the
  // set's write mode.
  bool DescribeDestTable(const QString& ADestName, TItemTables& ATables) override;

  // The kept fields map string of ASourceTable; empty when none.
  QString FieldsMapOf(const QString& ASourceTable) const { return FieldsMaps.Values(ASourceTable); }

  TStringList FieldsMaps;
  // The current item's destination table was created by PrepareDestItem.
  bool Created = false;
  std::unique_ptr<TTableCreateHelper> CreateHelper;
  std::unique_ptr<TFieldsMapStringTranslator> Translator;

 private:
  // Made on first use, bound to the destination side.
  TCreateDestTableCommand& CreateCommand();

  std::unique_ptr<TCreateDestTableCommand> FCreateCommand;
};
