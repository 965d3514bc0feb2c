#include "transfer/write/StagingTable.h"

#include "dbaccess/dialect/DBHelper.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/SqlCreator.h"

namespace {

const QString StagingName = QStringLiteral("tandrel_staged_rows");

}  // namespace

TStagingTable::TStagingTable(TSqlCreator& ACreator) : FCreator(ACreator) {
  const TDBHelper& dialect = ACreator.DBHelper();
  // Of the same name, it would hide the destination from this session.
  FBareName = SameText(ACreator.Table(), StagingName) ? StagingName + "_2" : StagingName;
  FName = dialect.GetQualifiedName(ACreator.Schema(), FBareName);
  FDest = ACreator.GetQualifiedTableName();
  for (int i = 0; i < ACreator.WrittenFieldCount(); ++i) {
    const QString field = ACreator.QuoteName(ACreator.FieldNames().at(i));
    FFields.append(field);
    if (SameText(ACreator.FieldNames().at(i), ACreator.UpdateKey())) FKey = field;
  }
  FInsertHead = ("insert into " + FName + " (" + RowColumn + "," + FFields.join(',') + ") values ").toUtf8();
}

bool TStagingTable::Create(TUniConnection& AConnection, QString& AReason) {
  if (FKey.isEmpty()) {
    AReason = "the update key \"" + FCreator.UpdateKey() + "\" is not written";
    return false;
  }
  QStringList selected;
  for (const QString& field : FFields) selected.append("s." + field);
  // The outer join makes every column one that holds NULL, of the
  // destination column's own type otherwise.
  const QString sql = "create temporary table " + FName + " (" + RowColumn +
                      " int not null default 0, unique key (" + FKey + ")) engine=MyISAM select " +
                      selected.join(',') + " from (select 1) tandrel_one left join " + FDest + " s on 0 where 0";
  TUniQuery query(&AConnection);
  try {
    // One a writer of this session left behind is this session's own.
    query.StartExecute(("drop temporary table if exists " + FName).toUtf8());
    query.FinishExecute();
    query.SetSQL(sql);
    query.Execute();
  } catch (const Exception& e) {
    AReason = e.Message();
    return false;
  }
  FCreated = true;
  // A server that made it of another engine (a warning says so) keeps its
  // rows in transactions: the rows before a failing one would not stay.
  if (query.WarningCount() > 0) {
    AReason = QStringLiteral("the server did not make it as it was asked to");
    Drop(AConnection);
    return false;
  }
  return true;
}

void TStagingTable::Drop(TUniConnection& AConnection) noexcept {
  if (!FCreated) return;
  FCreated = false;
  try {
    TUniQuery query(&AConnection);
    query.StartExecute(("drop temporary table if exists " + FName).toUtf8());
    query.FinishExecute();
  } catch (const std::exception& e) {
    TLog::Global().Info("TStagingTable: " + FBareName + " was not dropped (it goes with the connection): " +
                        MessageOf(e));
  }
}

QString TStagingTable::Between(int AFirst, int ALast) const {
  return "s." + RowColumn + " between " + QString::number(AFirst) + " and " + QString::number(ALast);
}

QByteArray TStagingTable::ClearSql() const {
  return ("delete from " + FName).toUtf8();
}

QByteArray TStagingTable::RemoveSql(const QList<int>& ARows) const {
  QStringList numbers;
  for (const int row : ARows) numbers.append(QString::number(row));
  return ("delete from " + FName + " where " + RowColumn + " in (" + numbers.join(',') + ")").toUtf8();
}

QString TStagingTable::CountSql(int AFirst, int ALast) const {
  return "select count(*) from " + FName + " s where " + Between(AFirst, ALast);
}

QByteArray TStagingTable::UpdateSql(int AFirst, int ALast) const {
  QStringList assignments;
  for (const QString& field : FFields)
    if (field != FKey) assignments.append("d." + field + "=s." + field);
  // A row of key fields only still matches its row, as a one-row UPDATE does.
  if (assignments.isEmpty()) assignments.append("d." + FKey + "=d." + FKey);
  // The batch's rows first, each finding its row by the destination's key.
  return ("update " + FName + " s straight_join " + FDest + " d on d." + FKey + "=s." + FKey + " set " +
          assignments.join(',') + " where " + Between(AFirst, ALast))
      .toUtf8();
}

QString TStagingTable::UnmatchedSql(int AFirst, int ALast) const {
  return "select s." + RowColumn + " from " + FName + " s left join " + FDest + " d on d." + FKey + "=s." + FKey +
         " where " + Between(AFirst, ALast) + " and d." + FKey + " is null order by s." + RowColumn +
         " lock in share mode";
}

QByteArray TStagingTable::InsertMissingSql(int AFirst, int ALast) const {
  QStringList selected;
  for (const QString& field : FFields) selected.append("s." + field);
  return ("insert into " + FDest + " (" + FFields.join(',') + ") select " + selected.join(',') + " from " + FName +
          " s left join " + FDest + " d on d." + FKey + "=s." + FKey + " where " + Between(AFirst, ALast) + " and d." +
          FKey + " is null order by s." + RowColumn)
      .toUtf8();
}

QByteArray TStagingTable::UpdateByInsertSql(int AFirst, int ALast) const {
  QStringList selected;
  for (const QString& field : FFields) selected.append("s." + field);
  return ("insert into " + FDest + " (" + FFields.join(',') + ") select " + selected.join(',') + " from " + FName +
          " s straight_join " + FDest + " d on d." + FKey + "=s." + FKey + " where " + Between(AFirst, ALast) +
          FCreator.GetUpdateOnDuplicateKeySql())
      .toUtf8();
}

QString TStagingTable::DestinationText(const QString& AText) const {
  QString text = AText;
  text.replace(FCreator.DBHelper().QuoteName(FBareName), FCreator.QuoteName(FCreator.Table()));
  return text;
}
