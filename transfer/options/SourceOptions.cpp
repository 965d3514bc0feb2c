#include "transfer/options/SourceOptions.h"

#include "foundation/StringUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/base/DataReader.h"
#include "transfer/read/PartColumnDataReaderAdapter.h"
#include "transfer/write/TableStruct.h"

namespace {

const QString ColumnsKey = QStringLiteral("Columns");
const QString SelectedColumnNamesKey = QStringLiteral("SelectedColumnNames");
const QString MapColumnsKey = QStringLiteral("MapColumns");

// The text of a string list: every line followed by CR LF.
QString ListText(const QStringList& AList) {
  QString text;
  for (const QString& line : AList) text += line + "\r\n";
  return text;
}

}  // namespace

TSourceOptions::TSourceOptions() : SetType(QStringLiteral("SetType1To1")) {}

TSourceOptions::~TSourceOptions() = default;

void TSourceOptions::AfterConstruction() {
  TDataConvertModel::AfterConstruction();
  if (!FTableStruct) FTableStruct = NewTableStruct();
  if (!FDataReader) FDataReader = CreateDataReader();
  if (!FColumnAdapter) FColumnAdapter = std::make_unique<TPartColumnDataReaderAdapter>();
}

void TSourceOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  QStringList positions;
  // A selection by names alone (a hand-written session) is kept as it was
  // read; otherwise each name goes with its position.
  QStringList names = SelectedColumns.isEmpty() ? SelectedColumnNames : QStringList();
  for (int i = 0; i < SelectedColumns.size(); ++i) {
    positions << QString::number(StrToInt(SelectedColumns.at(i)) + 1);
    if (i >= SelectedColumnNames.size())
      throw Exception("List index out of bounds (" + QString::number(i) + ")");
    names << SelectedColumnNames.at(i);
  }
  auto ini = NewIniWriter(AFileName);
  ini->WriteString(ASection, ColumnsKey, positions.join('|'));
  ini->WriteString(ASection, SelectedColumnNamesKey, names.join('|'));
  ini->WriteBool(ASection, MapColumnsKey, MapColumns);
}

void TSourceOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  auto ini = NewIniReader(AFileName);
  MapColumns = ini->ReadBool(ASection, MapColumnsKey, false);
  const QString columns = ini->ReadString(ASection, ColumnsKey, QString());
  if (!columns.isEmpty()) {
    SelectedColumns.clear();
    for (const QString& part : SplitText(columns, '|')) SelectedColumns << QString::number(StrToInt(part) - 1);
  }
  const QString names = ini->ReadString(ASection, SelectedColumnNamesKey, QString());
  if (!names.isEmpty()) SelectedColumnNames = SplitText(names, '|');
}

bool TSourceOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TSourceOptions>(AOther);
  return ListText(SelectedColumns) == ListText(other.SelectedColumns) &&
         ListText(SelectedColumnNames) == ListText(other.SelectedColumnNames) && MapColumns == other.MapColumns;
}

void TSourceOptions::Refresh() {
  ColumnNames.Clear();
  SampleRows.clear();
  SampleValues.clear();
  if (FTableStruct) FTableStruct->Clear();
  if (!FDataReader) throw Exception("TSourceOptions.Refresh: the source has no data reader.");
  ConfigSampleDataReader();
  TDataReader& reader = *FDataReader;
  reader.OpenFirst(SourceSampleRowCount);
  try {
    const int recordCount = reader.RecordCount();
    const int fieldCount = reader.FieldCount();
    for (int i = 0; i < fieldCount; ++i) ColumnNames.Add(reader.FieldName(i));
    const int rows = recordCount > 0 ? std::min(recordCount, SourceSampleRowCount) : 0;
    for (int r = 0; r < rows; ++r) {
      if (r > 0) reader.Next();
      QStringList row;
      TRowValues values;
      for (int i = 0; i < fieldCount; ++i) {
        row << reader.Value(i);
        values << reader.RowValue(i);
      }
      SampleRows << row;
      SampleValues << values;
    }
  } catch (...) {
    reader.Close();
    throw;
  }
  reader.Close();
}

QString TSourceOptions::Description() const {
  return TDataConvertModel::Description() + "\r\nSource:" + SourceDesc();
}

TDataReader* TSourceOptions::DataReader() {
  if (IsAllColumnsSelected()) return FDataReader.get();
  SyncColumnIndexes();
  return FColumnAdapter->NewReader(FDataReader.get(), &SelectedColumns);
}

int TSourceOptions::IndexOfColumn(const QString& AName) const {
  return ColumnNames.IndexOf(AName);
}

void TSourceOptions::RefreshTableStruct() {
  FillTableStruct();
}

std::unique_ptr<TTableStruct> TSourceOptions::NewTableStruct() {
  return std::make_unique<TTableStruct>();
}

void TSourceOptions::ConfigSampleDataReader() {
  ConfigDataReader();
}

void TSourceOptions::FillTableStruct() {
  if (FTableStruct) FTableStruct->SetFieldNames(SelectedColumnNames);
}

void TSourceOptions::ValidateColumnIndexes() {
  for (const QString& entry : SelectedColumns) {
    if (StrToInt(entry) >= ColumnNames.Count()) {
      SelectedColumns.clear();
      return;
    }
  }
}

void TSourceOptions::SelectAllColumns() {
  SelectedColumns.clear();
  for (int i = 0; i < ColumnNames.Count(); ++i) SelectedColumns << QString::number(i);
  SelectedColumnNames = ColumnNames.Items();
}

void TSourceOptions::ClearSelectedColumns() {
  SelectedColumns.clear();
  SelectedColumnNames.clear();
}

void TSourceOptions::AddSelectedColumn(int AIndex, const QString& AName) {
  SelectedColumns << QString::number(AIndex);
  SelectedColumnNames << AName;
}

void TSourceOptions::ResetColumnsUnlessMapped() {
  if (!MapColumns) ClearSelectedColumns();
}

bool TSourceOptions::IsColumnSelected(int AIndex) const {
  return SelectedIndexOf(AIndex) >= 0;
}

int TSourceOptions::SelectedIndexOf(int AIndex) const {
  return int(SelectedColumns.indexOf(QString::number(AIndex)));
}

QStringList TSourceOptions::SelectedColumnNameList() const {
  QStringList names;
  for (const QString& entry : SelectedColumns) {
    const int index = StrToInt(entry);
    if (index < 0 || index >= ColumnNames.Count())
      throw Exception("List index out of bounds (" + QString::number(index) + ")");
    names << ColumnNames.Strings(index);
  }
  return names;
}

void TSourceOptions::SyncColumnIndexes() {
  if (SelectedColumnNames.isEmpty()) return;
  SelectedColumns.clear();
  for (const QString& name : SelectedColumnNames) SelectedColumns << QString::number(IndexOfColumn(name));
}

bool TSourceOptions::IsAllColumnsSelected() const {
  if (MatchColumnsByName() && !SelectedColumnNames.isEmpty())
    return Trim(ListText(SelectedColumnNames)) == Trim(ListText(ColumnNames.Items()));
  return SelectedColumnCount() == OriginColumnCount();
}

QStringList TSourceOptions::FieldTypesText() const {
  return FTableStruct ? FTableStruct->FieldTypesText() : QStringList();
}

void TSourceOptions::PrepareConvert() {
  DoBeforePrepareConvert();
  // Every column of the item before is not this item's: without a selection
  // of its own, each item takes all of its own columns.
  if (!FAllColumnsChosen.isEmpty() && SelectedColumnNames == FAllColumnsChosen) ClearSelectedColumns();
  FAllColumnsChosen.clear();
  Refresh();
  // An item that cannot be read fails with its reason, not with a statement
  // of no columns.
  const QStringList problems = ItemProblems();
  if (!problems.isEmpty()) throw Exception(problems.join("\r\n"));
  ValidateColumnIndexes();
  if (SelectedColumns.isEmpty()) {
    SelectAllColumns();
    FAllColumnsChosen = SelectedColumnNames;
  }
  FillTableStruct();
  ConfigDataReader();
}

QStringList TSourceOptions::ChosenColumnProblems() const {
  QStringList problems;
  if (SelectedColumnNames.isEmpty() || SelectedColumns.isEmpty()) return problems;
  if (!FAllColumnsChosen.isEmpty() && SelectedColumnNames == FAllColumnsChosen) return problems;
  for (int i = 0; i < SelectedColumnNames.size(); ++i) {
    const QString& name = SelectedColumnNames.at(i);
    const int found = IndexOfColumn(name);
    if (found < 0) {
      problems << ItemText() + " has no column \"" + name + "\", which the session chooses.";
      continue;
    }
    if (!ReadsColumnsByPosition()) continue;
    bool isNumber = false;
    const int chosen = i < SelectedColumns.size() ? SelectedColumns.at(i).toInt(&isNumber) : found;
    if (isNumber && chosen != found)
      problems << ItemText() + " has column \"" + name + "\" at position " + QString::number(found + 1) +
                      ", but the session chooses it at position " + QString::number(chosen + 1) + ".";
  }
  return problems;
}

QStringList TSourceOptions::RunProblems() {
  const QStringList problems = ItemProblems();
  return problems.isEmpty() ? ChosenColumnProblems() : problems;
}
