#include "transfer/write/LandedRows.h"

#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "transfer/write/SqlCreator.h"

namespace {

// The written fields (by index) of each unique key that the statement
// writes whole, the primary key first.
QList<QList<int>> UniqueKeysOf(const TTableInfo& AIndexes, const TSqlCreator& ACreator) {
  const QStringList& fields = ACreator.FieldNames();
  const int written = ACreator.WrittenFieldCount();
  QList<QList<int>> keys;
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
    if (name.compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0) keys.prepend(key);
    else keys.append(key);
  }
  return keys;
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
    const QList<int> key = UniqueKeysOf(indexes, ACreator).value(0);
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

QList<QList<int>> WrittenUniqueKeys(TUniConnection& AConnection, const TSqlCreator& ACreator) {
  TTableInfo indexes;
  TDBObjectFactory::CreateDBDictionary(&AConnection)->GetIndexes(ACreator.Schema(), ACreator.Table(), indexes);
  return UniqueKeysOf(indexes, ACreator);
}

QString KeyMatchOf(TSqlCreator& ACreator, const QList<int>& AKey, const TSentRow& ARow) {
  QString match;
  for (const int i : AKey) {
    const TRowValue value = ARow.Values.value(i);
    if (ACreator.ReadLiteral(i, value).Kind == TSqlCreator::TLiteral::TKind::Null) return QString();
    if (!match.isEmpty()) match += " and ";
    match += ACreator.QuoteName(ACreator.FieldNames().at(i)) + " = " + ACreator.GetValueText(i, value);
  }
  return match;
}

namespace {

// One statement that names the rows of ARows (by their place from 1) whose
// key the table holds: for a key of one column that is no date, which its
// index finds among the values in one list (field() names the first of
// them that is equal, compared as the column compares); else each row's
// condition in turn.
QString LookupStatement(TSqlCreator& ACreator, const QList<QList<int>>& AKeys, const QStringList& AMatches,
                        const QList<int>& APlaces, const QStringList& AValues) {
  const QString table = ACreator.GetQualifiedTableName();
  if (!AValues.isEmpty()) {
    const QString column = ACreator.QuoteName(ACreator.FieldNames().at(AKeys.front().front()));
    const QString list = AValues.join(',');
    return "select field(" + column + "," + list + ") from " + table + " where " + column + " in (" + list + ")";
  }
  QString cases, any;
  for (qsizetype i = 0; i < AMatches.size(); ++i) {
    cases += " when " + AMatches.at(i) + " then " + QString::number(APlaces.at(i));
    any += (any.isEmpty() ? "(" : " or (") + AMatches.at(i) + ")";
  }
  return "select case" + cases + " end from " + table + " where " + any;
}

}  // namespace

std::vector<bool> FindRowsWithKeysThere(TUniConnection& AConnection, TSqlCreator& ACreator,
                                        const QList<QList<int>>& AKeys, const std::vector<TSentRow>& ARows,
                                        qint64 AMaxBytes) {
  std::vector<bool> found(ARows.size(), false);
  if (AKeys.isEmpty() || ARows.empty()) return found;
  const bool oneColumn = AKeys.size() == 1 && AKeys.front().size() == 1 &&
                         !ACreator.IsDateField(ACreator.FieldNames().at(AKeys.front().front()));
  TUniQuery query(&AConnection);
  QStringList matches, values;
  QList<int> rows;  // the index in ARows of each match
  qint64 bytes = 0;
  const auto lookUp = [&]() {
    if (rows.isEmpty()) return;
    QList<int> places;
    for (qsizetype i = 0; i < rows.size(); ++i) places.append(int(i + 1));
    query.SetSQL(LookupStatement(ACreator, AKeys, matches, places, oneColumn ? values : QStringList()));
    query.Execute();
    for (; query.Active() && !query.Eof(); query.Next()) {
      const qint64 place = query.Fields(0).AsLargeInt();
      if (place >= 1 && place <= rows.size()) found[size_t(rows.at(place - 1))] = true;
    }
    query.Close();
    matches.clear();
    values.clear();
    rows.clear();
    bytes = 0;
  };
  for (size_t r = 0; r < ARows.size(); ++r) {
    QString match;
    for (const QList<int>& key : AKeys) {
      const QString part = KeyMatchOf(ACreator, key, ARows[r]);
      if (!part.isEmpty()) match += (match.isEmpty() ? "(" : " or (") + part + ")";
    }
    if (match.isEmpty()) continue;
    // The statement holds each row's match twice (the value twice).
    const qint64 size = 2 * qint64(match.toUtf8().size()) + 32;
    if (!rows.isEmpty() && ((AMaxBytes > 0 && bytes + size > AMaxBytes / 2) || rows.size() >= int(RowsPerLookup)))
      lookUp();
    const int first = AKeys.front().front();
    if (oneColumn) values.append(ACreator.GetValueText(first, ARows[r].Values.value(first)));
    matches.append(match);
    rows.append(int(r));
    bytes += size;
  }
  lookUp();
  return found;
}
