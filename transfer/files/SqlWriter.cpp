#include "transfer/files/SqlWriter.h"

#include "platform/runtime/SysUtils.h"
#include "transfer/write/SqlCreator.h"
#include "transfer/write/TableStruct.h"

namespace {

const QString StatementEnd = QStringLiteral(";\r\n");

}  // namespace

TSqlWriter::TSqlWriter() : FSqlCreator(std::make_unique<TSqlCreator>()) {}

TSqlWriter::~TSqlWriter() = default;

void TSqlWriter::SetTableStruct(TTableStruct* AStruct) {
  FSqlCreator->SetTableStruct(AStruct);
  SetFieldNames(AStruct->FieldNames);
}

void TSqlWriter::BeforeWork() {
  // Before the file is touched: a statement the builder refuses must not
  // leave an empty script in place of the previous one.
  FSqlCreator->GetWriteSql();
  OpenFile();
  if (LowerCase(FSqlCreator->GetLoadType()) == QLatin1String("replace"))
    WriteText(FSqlCreator->GetDeleteSql() + StatementEnd);
}

void TSqlWriter::BeginRow() {
  FValueTexts = QStringList(FSqlCreator->WrittenFieldCount(), QString());
}

void TSqlWriter::SetValue(int AIndex, const QString& AValue) {
  SetRowValue(AIndex, AValue);
}

void TSqlWriter::SetRowValue(int AIndex, const TRowValue& AValue) {
  // Columns beyond the written fields are left out of the statement.
  if (AIndex < 0 || AIndex >= FValueTexts.size()) return;
  FValueTexts[AIndex] = FSqlCreator->GetValueText(AIndex, AValue);
}

void TSqlWriter::Write() {
  // A field the row did not supply is NULL (a value text is never null).
  for (int i = 0; i < FValueTexts.size(); ++i)
    if (FValueTexts.at(i).isNull()) FValueTexts[i] = FSqlCreator->GetValueText(i, QString());
  WriteText(FSqlCreator->GetWriteSqlOf(FValueTexts) + StatementEnd);
}

void TSqlWriter::InitBySourceTableStruct(TTableStruct* AStruct) {
  TFileWriter::InitBySourceTableStruct(AStruct);
  FSqlCreator->SetNumericFields(FieldTypes());
}

bool TSqlWriter::NeedReadSourceSample() {
  return true;
}

void TSqlWriter::ReadSourceSample(const QList<QStringList>& ARows) {
  FSqlCreator->ReadSampleForToFile(ARows);
}

int TSqlWriter::WritableFieldCount() {
  return IsOpen() ? FSqlCreator->WrittenFieldCount() : FieldCount();
}

void TSqlWriter::SetSourceFieldCount(int ACount) {
  FSqlCreator->SetSourceFieldCount(ACount);
}
