#pragma once
// The model of one source item: it owns the source reader, reads a ten-row
// sample with the column names, keeps the user's column selection and hands
// the run a reader that yields exactly the selected columns in the selected
// order. Table, query and file sources derive from it and supply the reader
// and its configuration. Create instances with NewModel, which makes the
// reader and the table structure through the subclass.
//
// Session keys: "Columns" (selected positions, 1-based, "|"-joined),
// "SelectedColumnNames" ("|"-joined) and "MapColumns" ("1"/"0").

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/StringList.h"
#include "transfer/base/DataConvertModel.h"
#include "transfer/base/RowValue.h"

class TDataReader;
class TPartColumnDataReaderAdapter;
class TTableStruct;

class TSourceOptions : public TDataConvertModel {
 public:
  TSourceOptions();
  ~TSourceOptions() override;
  TSourceOptions(const TSourceOptions&) = delete;
  TSourceOptions& operator=(const TSourceOptions&) = delete;

  // Makes the table structure, the reader and the column adapter.
  void AfterConstruction() override;

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;
  // Reads the sample: the column names and up to ten rows.
  void Refresh() override;
  QString Description() const override;

  // The reader for the run: the source reader itself when every column is
  // selected in source order, otherwise a column-choosing reader over it
  // (owned by the options, replaced on each call).
  virtual TDataReader* DataReader();
  // The source reader the options own.
  TDataReader* SourceDataReader() const { return FDataReader.get(); }
  TTableStruct* TableStruct() const { return FTableStruct.get(); }

  virtual QString SourceDesc() const = 0;
  virtual QString ItemName() const = 0;
  virtual void SetItemName(const QString& AName) = 0;
  // Named settings of a source ("url", "datafile").
  virtual void SetParamValue(const QString& AName, const QString& AValue) = 0;
  virtual QString GetParamValue(const QString& AName) const = 0;
  // Position of AName among the columns, letter case ignored; -1 when absent.
  virtual int IndexOfColumn(const QString& AName) const;
  // A source that reads a file (or a download) the run must not write its
  // log over; its SourceDesc is the file name or address.
  virtual bool IsFileSource() const { return false; }
  virtual void RefreshTableStruct();

  void SelectAllColumns();
  void ClearSelectedColumns();
  void AddSelectedColumn(int AIndex, const QString& AName);
  void ResetColumnsUnlessMapped();
  bool IsColumnSelected(int AIndex) const;
  int SelectedIndexOf(int AIndex) const;
  int SelectedColumnCount() const { return int(SelectedColumns.size()); }
  int OriginColumnCount() const { return ColumnNames.Count(); }
  // The column names at the selected positions.
  QStringList SelectedColumnNameList() const;
  // Rebuilds the positions from the selected names (-1 for a name the source
  // no longer has).
  void SyncColumnIndexes();
  bool IsAllColumnsSelected() const;
  QStringList FieldTypesText() const;
  // Readies the options for a run: a fresh sample, a valid selection (all
  // columns when none), the table structure and the reader aimed at the item.
  // An item with ItemProblems raises them.
  void PrepareConvert();

  // What keeps the current item from being read at all (a table the
  // source lacks, a query without text); the base has nothing. Uses the
  // last sample.
  virtual QStringList ItemProblems() { return {}; }
  // Each chosen column the current item does not hold where the selection
  // has it: a name it lacks, or, for a source read by the positions, one at
  // another position. None for a selection the run would drop (positions
  // alone, or every column of the item before). Uses the last sample.
  QStringList ChosenColumnProblems() const;
  // ItemProblems, else ChosenColumnProblems.
  QStringList RunProblems() override;
  // The current item as a sentence names it ("Source table \"t\"").
  virtual QString ItemText() const { return QStringLiteral("The source"); }
  // The run reads the chosen columns by their positions, not their names.
  virtual bool ReadsColumnsByPosition() const { return false; }

  QString SetType;
  // Two names of the current item that subclasses set together.
  QString ItemTitle;
  QString DestItemName;
  // The user picks and orders columns; when off the run takes them all.
  bool MapColumns = false;
  // 0-based column positions in decimal, in output order.
  QStringList SelectedColumns;
  QStringList SelectedColumnNames;
  // Every column of the source in source order, as the last sample read it.
  TStringList ColumnNames;
  // The sample's values as texts, as the run reads them.
  QList<QStringList> SampleRows;
  // The same values in their storage class, for the grids that show them:
  // a BLOB as the bytes it is, not one character per byte.
  QList<TRowValues> SampleValues;

 protected:
  virtual std::unique_ptr<TTableStruct> NewTableStruct();
  virtual std::unique_ptr<TDataReader> CreateDataReader() = 0;
  // Aims the reader at the current item for the run.
  virtual void ConfigDataReader() = 0;
  virtual void ConfigSampleDataReader();
  virtual void FillTableStruct();
  // Drops the selected positions when any lies past the last column.
  virtual void ValidateColumnIndexes();
  // Whether the selection is compared with the columns by name.
  virtual bool MatchColumnsByName() const { return true; }
  virtual void DoBeforePrepareConvert() {}

 private:
  std::unique_ptr<TTableStruct> FTableStruct;
  std::unique_ptr<TDataReader> FDataReader;
  std::unique_ptr<TPartColumnDataReaderAdapter> FColumnAdapter;
  // The selection PrepareConvert made because none was made: every column
  // of the item it prepared then.
  QStringList FAllColumnsChosen;
};

// Rows a source sample holds at most.
inline constexpr int SourceSampleRowCount = 10;
