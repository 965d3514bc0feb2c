#include "transfer/write/BufferedParamExecutor.h"

#include "dbaccess/dialect/DBHelper.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "transfer/base/DataWriter.h"
#include "transfer/write/ParamBinding.h"
#include "transfer/write/SqlCreator.h"

TFieldType TBufferedParamExecutor::ParamTypeOf(int AField) const {
  return FSqlCreator->GetFieldType(AField);
}

void TBufferedParamExecutor::PrepareInsert(int ABatchSize) {
  FBatchSize = ABatchSize;
  FSqlCreator->Prepare();
  const int count = FSqlCreator->WrittenFieldCount();
  QStringList names, params;
  for (int i = 0; i < count; ++i) {
    names.append(FSqlCreator->QuoteName(FFieldNames.at(i)));
    params.append(":" + FSqlCreator->GetParamName(i));
  }
  FInsertSql = "insert into " + FSqlCreator->GetQualifiedTableName() + " (" + names.join(',') + ") \r\n  values (" +
               params.join(',') + ") ";
  FQuery->SetSQL(FInsertSql);
  try {
    FQuery->Prepare();
  } catch (const std::exception& e) {
    throw Exception(StatementError(FInsertSql, MessageOf(e)));
  }
  FQueryParams.clear();
  for (int i = 0; i < count; ++i) FQueryParams.push_back(&FQuery->ParamByName(FSqlCreator->GetParamName(i)));
  FRows.clear();
  FCurrent = TRow();
}

void TBufferedParamExecutor::SetValue(int, int AFieldIndex, const TRowValue& AValue) {
  if (AFieldIndex == 0) {
    FCurrent = TRow();
    for (size_t i = 0; i < FQueryParams.size(); ++i) {
      TUniParam param(FQueryParams[i]->Name());
      param.SetParamType(ptInput);
      param.SetDataType(ParamTypeOf(int(i)));
      FCurrent.Params.push_back(param);
    }
  }
  FCurrent.Values.append(AValue);
  if (size_t(AFieldIndex) >= FCurrent.Params.size()) return;
  try {
    TUniParam& param = FCurrent.Params[size_t(AFieldIndex)];
    const TFieldType type = param.DataType();
    ParamBinding::BindLiteral(param, FSqlCreator->ReadLiteral(AFieldIndex, AValue, /*APlainParameter=*/true), type,
                              false);
  } catch (const std::exception& e) {
    throw Exception(ClassNameOf(typeid(*this)) + ".SetValue " + FFieldNames.value(AFieldIndex) + "\r\n" +
                    MessageOf(e));
  }
}

void TBufferedParamExecutor::WriteRow(int ARowIndex) {
  FCurrent.Row = CurrentRow();
  FRows.append(std::move(FCurrent));
  FCurrent = TRow();
  if ((ARowIndex + 1) % FBatchSize == 0) Flush();
}

void TBufferedParamExecutor::SendPending() {
  if (!FRows.isEmpty()) Flush();
}

void TBufferedParamExecutor::Finish() {
  SendPending();
  FQuery->UnPrepare();
}

void TBufferedParamExecutor::Flush() {
  const QList<TRow> rows = std::exchange(FRows, {});
  TUniConnection* connection = FQuery->Connection();
  QString firstError;
  const bool transaction = FSqlCreator->DBHelper().SupportsTransaction();
  try {
    if (transaction) connection->StartTransaction();
  } catch (const std::exception& e) {
    for (const TRow& row : rows) ReportFailedRow(row.Row, row.Values, MessageOf(e), firstError);
    if (!firstError.isEmpty()) throw Exception(firstError);
    return;
  }
  QList<const TRow*> written;
  for (const TRow& row : rows) {
    for (size_t i = 0; i < FQueryParams.size(); ++i) {
      if (i < row.Params.size()) *FQueryParams[i] = row.Params[i];
      else FQueryParams[i]->Clear();
    }
    try {
      FQuery->Execute();
      written.append(&row);
    } catch (const std::exception& e) {
      ReportFailedRow(row.Row, row.Values, StatementError(FInsertSql, MessageOf(e)), firstError);
    }
  }
  if (transaction) {
    try {
      connection->Commit();
    } catch (const std::exception& e) {
      for (const TRow* row : written)
        ReportFailedRow(row->Row, row->Values, "Commit failed: " + MessageOf(e), firstError);
    }
  }
  if (!firstError.isEmpty()) throw Exception(firstError);
}

