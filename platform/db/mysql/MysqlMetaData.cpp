// The catalogue listings of a MySQL server, from INFORMATION_SCHEMA. Names
// reach the statements only as string literals escaped for the connection.

#include "platform/db/engine/MetaListing.h"
#include "platform/db/mysql/MysqlSession.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {

std::vector<QStringList> Select(TMysqlSession& session, const QString& sql) {
  const QByteArray utf8 = sql.toUtf8();
  session.Claim();
  if (session.Query(utf8) != 0) session.Fail();
  TMysqlResultHandle result(session.StoreResult());
  if (!result.Get()) session.Fail();
  std::vector<QStringList> rows;
  const unsigned int count = mysql_num_fields(result.Get());
  while (MYSQL_ROW row = mysql_fetch_row(result.Get())) {
    const unsigned long* lengths = mysql_fetch_lengths(result.Get());
    QStringList values;
    for (unsigned int i = 0; i < count; ++i)
      values.append(row[i] ? QString::fromUtf8(row[i], qsizetype(lengths[i])) : QString());
    rows.push_back(values);
  }
  result.Close();
  session.DiscardPendingResults();
  return rows;
}

class TConditions {
 public:
  explicit TConditions(TMysqlSession& session) : FSession(session) {}
  // column = 'value', unless the value is empty.
  void Add(const char* column, const QString& value) {
    if (value.isEmpty()) return;
    FText += QString(FText.isEmpty() ? " WHERE " : " AND ") + column + " = '" +
             FSession.EscapeString(value) + "'";
  }
  void AddRaw(const QString& condition) { FText += QString(FText.isEmpty() ? " WHERE " : " AND ") + condition; }
  const QString& Text() const { return FText; }

 private:
  TMysqlSession& FSession;
  QString FText;
};

}  // namespace

std::unique_ptr<DbEngine::TCursor> MysqlMetaData(TMysqlSession& session, const QString& kind,
                                                 const QStringList& restrictions) {
  // A MySQL schema is a database; without one the connection's database.
  QString schema = ValueOf(restrictions, QStringLiteral("TABLE_SCHEMA"));
  if (schema.isEmpty()) schema = ValueOf(restrictions, QStringLiteral("TABLE_CATALOG"));
  TConditions where(session);
  if (schema.isEmpty()) where.AddRaw(QStringLiteral("TABLE_SCHEMA = DATABASE()"));
  else where.Add("TABLE_SCHEMA", schema);
  where.Add("TABLE_NAME", ValueOf(restrictions, QStringLiteral("TABLE_NAME")));

  if (SameText(kind, QStringLiteral("Tables"))) {
    where.Add("TABLE_TYPE", ValueOf(restrictions, QStringLiteral("TABLE_TYPE")));
    TMetaListing listing({{"TABLE_CATALOG", ftString}, {"TABLE_SCHEMA", ftString}, {"TABLE_NAME", ftString},
                          {"TABLE_TYPE", ftString}});
    for (const QStringList& row : Select(session, "SELECT TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE "
                                                  "FROM information_schema.TABLES" + where.Text() +
                                                  " ORDER BY TABLE_NAME"))
      listing.Add(row);
    return listing.Cursor();
  }
  if (SameText(kind, QStringLiteral("Columns"))) {
    TMetaListing listing({{"TABLE_CATALOG", ftString}, {"TABLE_SCHEMA", ftString}, {"TABLE_NAME", ftString},
                          {"COLUMN_NAME", ftString}, {"COLUMN_POSITION", ftInteger}, {"DATA_TYPE", ftString},
                          {"DATA_LENGTH", ftInteger}, {"DATA_PRECISION", ftInteger}, {"DATA_SCALE", ftInteger},
                          {"NULLABLE", ftInteger}, {"DEFAULT_VALUE", ftString}});
    for (const QStringList& row :
         Select(session, "SELECT TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, DATA_TYPE, "
                         "CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE, IF(IS_NULLABLE = 'YES', 1, 0), "
                         "COLUMN_DEFAULT FROM information_schema.COLUMNS" + where.Text() +
                         " ORDER BY TABLE_NAME, ORDINAL_POSITION"))
      listing.Add(row);
    return listing.Cursor();
  }
  where.Add("INDEX_NAME", ValueOf(restrictions, QStringLiteral("INDEX_NAME")));
  if (SameText(kind, QStringLiteral("Indexes"))) {
    TMetaListing listing({{"TABLE_CATALOG", ftString}, {"TABLE_SCHEMA", ftString}, {"TABLE_NAME", ftString},
                          {"INDEX_CATALOG", ftString}, {"INDEX_SCHEMA", ftString}, {"INDEX_NAME", ftString},
                          {"UNIQUE", ftInteger}});
    for (const QStringList& row :
         Select(session, "SELECT TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_CATALOG, INDEX_SCHEMA, INDEX_NAME, "
                         "IF(MIN(NON_UNIQUE) = 0, 1, 0) FROM information_schema.STATISTICS" + where.Text() +
                         " GROUP BY TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, INDEX_SCHEMA, INDEX_NAME"
                         " ORDER BY TABLE_NAME, INDEX_NAME"))
      listing.Add(row);
    return listing.Cursor();
  }
  if (SameText(kind, QStringLiteral("IndexColumns"))) {
    TMetaListing listing({{"TABLE_CATALOG", ftString}, {"TABLE_SCHEMA", ftString}, {"TABLE_NAME", ftString},
                          {"INDEX_CATALOG", ftString}, {"INDEX_SCHEMA", ftString}, {"INDEX_NAME", ftString},
                          {"COLUMN_NAME", ftString}, {"COLUMN_POSITION", ftInteger}, {"SORT_ORDER", ftString}});
    for (const QStringList& row :
         Select(session, "SELECT TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_CATALOG, INDEX_SCHEMA, INDEX_NAME, "
                         "COLUMN_NAME, SEQ_IN_INDEX, IF(COLLATION = 'D', 'DESC', 'ASC') "
                         "FROM information_schema.STATISTICS" + where.Text() +
                         " ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"))
      listing.Add(row);
    return listing.Cursor();
  }
  throw Exception("Unknown metadata kind: " + kind);
}
