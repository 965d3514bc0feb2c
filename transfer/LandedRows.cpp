#include "transfer/LandedRows.h"

#include "dbaccess/DBDictionary.h"
#include "dbaccess/DBObjectFactory.h"
#include "dbaccess/TableInfo.h"
#include "platform/Exception.h"
#include "platform/db/UniQuery.h"
#include "transfer/SqlCreator.h"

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
    TUniQuery query(&AConnection);
    for (const TSentRow& row : ARows) {
      QString where;
      for (const int i : key) {
        const QString value = row.Values.value(i);
        if (ACreator.ReadLiteral(i, value).Kind == TSqlCreator::TLiteral::TKind::Null) {
          AReason = "a row's key " + ACreator.FieldNames().at(i) + " is NULL";
          return false;
        }
        if (!where.isEmpty()) where += " and ";
        where += ACreator.QuoteName(ACreator.FieldNames().at(i)) + " = " + ACreator.GetValueText(i, value);
      }
      query.SetSQL("select count(*) from " + ACreator.GetQualifiedTableName() + " where " + where);
      query.Execute();
      AFound.push_back(query.Fields(0).AsLargeInt() > 0);
    }
    return true;
  } catch (const std::exception& e) {
    AReason = "they could not be looked up: " + MessageOf(e);
    AFound.clear();
    return false;
  }
}
