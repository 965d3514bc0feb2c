#include "transfer/write/CommitWitness.h"

#include "dbaccess/dialect/DBHelper.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/engine/FieldType.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "transfer/write/SqlCreator.h"

namespace {

bool HasNullPart(const TSentRow& ARow, const QList<int>& AKey) {
  for (const int i : AKey)
    if (ARow.Values.value(i).IsNull()) return true;
  return false;
}

}  // namespace

void TCommitWitness::Clear() {
  FKey.clear();
  FKeyRead = false;
  FDigestSql.clear();
  FOldRows.clear();
  FOldRowsThere = false;
  FChangesNothing = false;
  FWitness.reset();
  FNoWitness.clear();
}

bool TCommitWitness::ReadKeys(TUniConnection& AConnection, TSqlCreator& ACreator) {
  if (!FKeyRead) {
    FKey = WrittenUniqueKeys(AConnection, ACreator).value(0);
    FKeyRead = true;
    QStringList columns;
    for (int i = 0; i < ACreator.WrittenFieldCount(); ++i)
      columns.append(ACreator.QuoteName(ACreator.FieldNames().at(i)));
    FDigestSql = ACreator.DBHelper().GetRowDigestSql(columns);
    // Without a digest, whether the row is there.
    if (FDigestSql.isEmpty()) FDigestSql = QStringLiteral("'there'");
  }
  if (FKey.isEmpty()) FNoWitness = QStringLiteral("the table has no key to tell by");
  return !FKey.isEmpty();
}

std::optional<QString> TCommitWitness::DigestOf(TUniConnection& AConnection, TSqlCreator& ACreator,
                                                const TSentRow& AKey) const {
  QString where;
  for (const int i : FKey) {
    if (!where.isEmpty()) where += " and ";
    where += ACreator.QuoteName(ACreator.FieldNames().at(i)) + " = " + ACreator.GetValueText(i, AKey.Values.value(i));
  }
  TUniQuery query(&AConnection);
  query.SetSQL("select " + FDigestSql + " from " + ACreator.GetQualifiedTableName() + " where " + where);
  query.Execute();
  if (query.Eof()) return std::nullopt;
  return query.Fields(0).AsString();
}

void TCommitWitness::ReadOldRows(TUniConnection& AConnection, TSqlCreator& ACreator) {
  Clear();
  try {
    if (!ReadKeys(AConnection, ACreator)) {
      TUniQuery any(&AConnection);
      any.SetSQL("select 1 from " + ACreator.GetQualifiedTableName() + " limit 1");
      any.Execute();
      FOldRowsThere = !any.Eof();
      return;
    }
    QStringList columns;
    for (const int i : FKey) columns.append(ACreator.QuoteName(ACreator.FieldNames().at(i)));
    TUniQuery query(&AConnection);
    query.SetSQL("select " + columns.join(',') + ", " + FDigestSql + " from " + ACreator.GetQualifiedTableName() +
                 " limit " + QString::number(OldRowsRead));
    query.Execute();
    std::vector<TOldRow> read;
    for (; !query.Eof(); query.Next()) {
      FOldRowsThere = true;
      TOldRow row;
      row.Key.Values.resize(ACreator.WrittenFieldCount());
      for (qsizetype k = 0; k < FKey.size(); ++k) {
        const TField& field = query.Fields(int(k));
        const int i = FKey.at(k);
        if (field.IsNull()) row.Key.Values[i] = TRowValue();
        else if (IsBinaryFieldType(ACreator.GetFieldType(i))) row.Key.Values[i] = TRowValue::OfBlob(field.AsBytes());
        else row.Key.Values[i] = TRowValue(field.AsString());
      }
      row.Digest = query.Fields(int(FKey.size())).AsString();
      if (!HasNullPart(row.Key, FKey)) read.push_back(std::move(row));
    }
    query.Close();
    // Only a row its key finds as the statements write the key tells.
    for (TOldRow& row : read) {
      try {
        if (DigestOf(AConnection, ACreator, row.Key) == row.Digest) FOldRows.push_back(std::move(row));
      } catch (const Exception&) {
        if (AConnection.Lost()) throw;
      }
    }
    if (FOldRowsThere && FOldRows.empty())
      FNoWitness = QStringLiteral("the rows read before the emptying cannot be found by their keys");
  } catch (const Exception& e) {
    if (AConnection.Lost()) throw;
    FOldRows.clear();
    FOldRowsThere = true;
    FNoWitness = "the table's rows could not be read before it was emptied: " + e.Message();
  }
}

void TCommitWitness::Choose(TUniConnection& AConnection, TSqlCreator& ACreator, bool AEmptying, int AHeldRows,
                            const std::vector<TSentRow>& ALastRows) {
  FWitness.reset();
  const bool takesRows = AEmptying && FOldRowsThere;
  FChangesNothing = AHeldRows == 0 && !takesRows;
  if (FChangesNothing) return;
  try {
    if (!ReadKeys(AConnection, ACreator)) return;
    if (takesRows) {
      // A row read before the emptying that the new rows do not hold as it was.
      for (const TOldRow& row : FOldRows) {
        std::optional<QString> after = DigestOf(AConnection, ACreator, row.Key);
        if (after == row.Digest) continue;
        FWitness = TWitness{row.Key, row.Digest, std::move(after)};
        return;
      }
      if (FNoWitness.isEmpty())
        FNoWitness = QStringLiteral("the rows read before the emptying are among the new rows as they were");
      return;
    }
    // The table held no row of these keys before the transaction.
    for (auto row = ALastRows.rbegin(); row != ALastRows.rend(); ++row) {
      if (HasNullPart(*row, FKey)) continue;
      std::optional<QString> after = DigestOf(AConnection, ACreator, *row);
      if (!after) continue;
      FWitness = TWitness{*row, std::nullopt, std::move(after)};
      return;
    }
    FNoWitness = QStringLiteral("no row of the last statement can be found by its key");
  } catch (const Exception& e) {
    if (AConnection.Lost()) throw;
    FWitness.reset();
    FNoWitness = "its rows could not be looked up: " + e.Message();
  }
}

TCommitFate TCommitWitness::Fate(TUniConnection& AConnection, TSqlCreator& ACreator, QString& AReason) const {
  if (FChangesNothing) return TCommitFate::Landed;
  if (!FWitness) {
    AReason = FNoWitness.isEmpty() ? QStringLiteral("nothing tells") : FNoWitness;
    return TCommitFate::Unknown;
  }
  try {
    const std::optional<QString> now = DigestOf(AConnection, ACreator, FWitness->Key);
    if (now == FWitness->After) return TCommitFate::Landed;
    if (now == FWitness->Before) return TCommitFate::NotLanded;
    AReason = QStringLiteral("the row that tells was changed meanwhile");
  } catch (const Exception& e) {
    AReason = "they could not be looked up: " + e.Message();
  }
  return TCommitFate::Unknown;
}
