#include "transfer/write/LandedRows.h"

#include "dbaccess/DBDictionary.h"
#include "dbaccess/DBObjectFactory.h"
#include "dbaccess/TableInfo.h"
#include "platform/db/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "transfer/write/SqlCreator.h"

namespace {

// The written fields (by index) of the table's primary key, else of its
// first unique key that the statement writes whole; empty for none.
QList<int> KeyFields(const TTableInfo& AIndexes, const TSqlCreator& ACreator) {
  const QStringList& fields = ACreator.FieldNames();
  const int written = ACreator.WrittenFieldCount();
  QList<int> best;
  for (int i = 0; i < AIndexes.IndexTypes.Count(); ++i) {
    if (AIndexes.IndexTypes.ValueFromIndex(i) != IndexTypeUnique) continue;
    const QString name = AIndexes.IndexTypes.Names(i);
    QList<int> key;
    for (const QString& column : AIndexes.IndexFields.Values(name).split(',', Qt::SkipEmptyParts)) {
      int found = -1;
      for (int f = 0; f < written && found < 0; ++f)
        if (fields.at(f).compare(column.trimmed(), Qt::CaseInsensitive) == 0) found = f;
      if (found < 0) {
        key.clear();
        break;
      }
      key.append(found);
    }
    if (key.isEmpty()) continue;
    if (name.compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0) return key;
    if (best.isEmpty()) best = key;
  }
  return best;
}

// Rows looked up by one statement: their keys in one condition.
constexpr size_t RowsPerLookup = 500;

// The condition that matches the row's key as the statement wrote it; empty
// with AReason set when the key holds a NULL.
QString KeyCondition(TSqlCreator& ACreator, const QList<int>& AKey, const TSentRow& ARow, QString& AReason) {
  QString where;
  for (const int i : AKey) {
    const TRowValue value = ARow.Values.value(i);
    if (ACreator.ReadLiteral(i, value).Kind == TSqlCreator::TLiteral::TKind::Null) {
      AReason = "a row's key " + ACreator.FieldNames().at(i) + " is NULL";
      return QString();
    }
    if (!where.isEmpty()) where += " and ";
    where += ACreator.QuoteName(ACreator.FieldNames().at(i)) + " = " + ACreator.GetValueText(i, value);
  }
  return where;
}

qint64 CountWhere(TUniQuery& AQuery, TSqlCreator& ACreator, const QString& AWhere) {
  AQuery.SetSQL("select count(*) from " + ACreator.GetQualifiedTableName() + " where " + AWhere);
  AQuery.Execute();
  return AQuery.Fields(0).AsLargeInt();
}

}  // namespace

bool FindLandedRows(TUniConnection& AConnection, TSqlCreator& ACreator, const std::vector<TSentRow>& ARows,
                    std::vector<bool>& AFound, QString& AReason) {
  AFound.clear();
  try {
    TTableInfo indexes;
    TDBObjectFactory::CreateDBDictionary(&AConnection)->GetIndexes(ACreator.Schema(), ACreator.Table(), indexes);
    const QList<int> key = KeyFields(indexes, ACreator);
    if (key.isEmpty()) {
      AReason = QStringLiteral("the table has no key to look them up by");
      return false;
    }
    std::vector<QString> conditions;
    conditions.reserve(ARows.size());
    for (const TSentRow& row : ARows) {
      conditions.push_back(KeyCondition(ACreator, key, row, AReason));
      if (conditions.back().isEmpty()) return false;
    }
    TUniQuery query(&AConnection);
    // The rows of a statement or a transaction mostly all landed or all did
    // not: a count over many keys at once tells, and only where it does not
    // are the rows looked up one by one.
    for (size_t first = 0; first < ARows.size(); first += RowsPerLookup) {
      const size_t count = std::min(RowsPerLookup, ARows.size() - first);
      QString any;
      for (size_t i = first; i < first + count; ++i) any += (any.isEmpty() ? "(" : " or (") + conditions[i] + ")";
      const qint64 found = count > 1 ? CountWhere(query, ACreator, any) : -1;
      for (size_t i = first; i < first + count; ++i) {
        if (found == 0 || found == qint64(count)) AFound.push_back(found > 0);
        else AFound.push_back(CountWhere(query, ACreator, conditions[i]) > 0);
      }
    }
    return true;
  } catch (const std::exception& e) {
    AReason = "they could not be looked up: " + MessageOf(e);
    AFound.clear();
    return false;
  }
}
