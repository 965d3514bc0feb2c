#include "transfer/write/SimpleUpsertExecutor.h"

#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/SqlCreator.h"

void TSimpleUpsertExecutor::Prepare() {
  FSqlCreator->Prepare();
  // Refuses an update key that is not written, before any row.
  FSqlCreator->GetUpdateSql();
  FKey = -1;
  for (int i = 0; i < FSqlCreator->WrittenFieldCount() && FKey < 0; ++i)
    if (SameText(FFieldNames.at(i), FSqlCreator->UpdateKey())) FKey = i;
  FValues.clear();
}

void TSimpleUpsertExecutor::SetValue(int, int AFieldIndex, const TRowValue& AValue) {
  if (AFieldIndex == 0) FValues.clear();
  FValues.append(AValue);
  if (AFieldIndex < FSqlCreator->WrittenFieldCount()) FSqlCreator->GetValueText(AFieldIndex, AValue);
}

QString TSimpleUpsertExecutor::UpdateText() {
  QString text = "update " + FSqlCreator->GetQualifiedTableName() + " set ";
  bool first = true;
  for (int i = 0; i < FSqlCreator->WrittenFieldCount(); ++i) {
    if (i == FKey) continue;
    if (!first) text += ',';
    first = false;
    text += FSqlCreator->QuoteName(FFieldNames.at(i)) + "=";
    FSqlCreator->AppendValueText(text, i, FValues.value(i));
  }
  const QString key = FSqlCreator->QuoteName(FFieldNames.at(FKey));
  if (first) text += key + "=" + key;
  text += "\r\nwhere " + key + "=";
  FSqlCreator->AppendValueText(text, FKey, FValues.value(FKey));
  return text + " ";
}

QString TSimpleUpsertExecutor::InsertText() {
  QStringList names;
  for (int i = 0; i < FSqlCreator->WrittenFieldCount(); ++i) names.append(FSqlCreator->QuoteName(FFieldNames.at(i)));
  QString text = "insert into " + FSqlCreator->GetQualifiedTableName() + " (" + names.join(',') + ") \r\n  values ";
  FSqlCreator->AppendRowValues(text, FValues);
  return text;
}

void TSimpleUpsertExecutor::Run(const QString& ASql) {
  try {
    FQuery->SetSQL(ASql);
    FQuery->Execute();
  } catch (const Exception& e) {
    throw Exception(StatementError(ASql, e.Message()));
  }
}

void TSimpleUpsertExecutor::WriteRow(int) {
  Run(UpdateText());
  if (FQuery->RowsAffected() == 0) Run(InsertText());
  FValues.clear();
}
