// The catalogue listings of a SQLite database, from sqlite_master and the
// table-valued pragmas. Names are passed to SQLite as bound values; only
// the schema name is written into the text, as a quoted name.

#include <QStringList>

#include "platform/db/engine/MetaListing.h"
#include "platform/db/sqlite/SqliteSession.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {

// Runs a catalogue statement; every value comes back as text.
std::vector<QStringList> Select(TSqliteSession& session, const QString& sql, const QStringList& binds) {
  sqlite3_stmt* handle = nullptr;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(session.Handle(), text.constData(), int(text.size()), &handle, nullptr) != SQLITE_OK)
    session.Fail();
  TSqliteStatementHandle statement(handle);
  for (int i = 0; i < binds.size(); ++i) {
    const QByteArray value = binds.at(i).toUtf8();
    sqlite3_bind_text(handle, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
  }
  std::vector<QStringList> rows;
  const int count = sqlite3_column_count(handle);
  int rc;
  while ((rc = sqlite3_step(handle)) == SQLITE_ROW) {
    QStringList row;
    for (int i = 0; i < count; ++i) {
      const unsigned char* value = sqlite3_column_text(handle, i);
      row.append(value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString());
    }
    rows.push_back(row);
  }
  if (rc != SQLITE_DONE) session.Fail();
  return rows;
}

QString QuotedSchema(const QString& schema) {
  return "\"" + QString(schema).replace('"', QLatin1String("\"\"")) + "\"";
}

struct TRestrictions {
  QString Schema, Table, Type, Index;
};

// Tables and views of the schema, by name, restricted by name and type.
std::vector<QStringList> Tables(TSqliteSession& session, const TRestrictions& r) {
  std::vector<QStringList> tables;
  for (const QStringList& row :
       Select(session, "SELECT name, upper(type) FROM " + QuotedSchema(r.Schema) +
                           ".sqlite_master WHERE type IN ('table', 'view') ORDER BY name", {})) {
    if (!r.Table.isEmpty() && row[0] != r.Table) continue;
    if (!r.Type.isEmpty() && !SameText(row[1], r.Type)) continue;
    tables.push_back(row);
  }
  return tables;
}

// "NVARCHAR(40)" gives "NVARCHAR", 40; "DECIMAL(10,2)" gives "DECIMAL",
// precision 10, scale 2.
void SplitDeclaredType(const QString& declared, QString& base, QString& length, QString& precision, QString& scale) {
  const qsizetype open = declared.indexOf('(');
  base = (open < 0 ? declared : declared.left(open)).trimmed();
  length = precision = scale = QString();
  if (open < 0) return;
  const qsizetype close = declared.indexOf(')', open);
  const QStringList params = declared.mid(open + 1, close < 0 ? -1 : close - open - 1).split(',');
  const QString upper = base.toUpper();
  const bool sized = upper.contains("CHAR") || upper.contains("TEXT") || upper.contains("CLOB") ||
                     upper.contains("BINARY") || upper.contains("BLOB");
  bool ok = false;
  const int first = params.value(0).trimmed().toInt(&ok);
  if (!ok) return;
  if (sized && params.size() == 1) {
    length = QString::number(first);
    return;
  }
  precision = QString::number(first);
  const int second = params.value(1).trimmed().toInt(&ok);
  scale = QString::number(ok ? second : 0);
}

}  // namespace

std::unique_ptr<DbEngine::TCursor> SqliteMetaData(TSqliteSession& session, const QString& kind,
                                                  const QStringList& restrictions) {
  TRestrictions r;
  r.Schema = ValueOf(restrictions, QStringLiteral("TABLE_SCHEMA"));
  if (r.Schema.isEmpty()) r.Schema = QStringLiteral("main");
  r.Table = ValueOf(restrictions, QStringLiteral("TABLE_NAME"));
  r.Type = ValueOf(restrictions, QStringLiteral("TABLE_TYPE"));
  r.Index = ValueOf(restrictions, QStringLiteral("INDEX_NAME"));

  if (SameText(kind, QStringLiteral("Tables"))) {
    TMetaListing listing({{"TABLE_CATALOG", ftString}, {"TABLE_SCHEMA", ftString}, {"TABLE_NAME", ftString},
                      {"TABLE_TYPE", ftString}});
    for (const QStringList& table : Tables(session, r)) listing.Add({"", r.Schema, table[0], table[1]});
    return listing.Cursor();
  }
  if (SameText(kind, QStringLiteral("Columns"))) {
    TMetaListing listing({{"TABLE_CATALOG", ftString}, {"TABLE_SCHEMA", ftString}, {"TABLE_NAME", ftString},
                      {"COLUMN_NAME", ftString}, {"COLUMN_POSITION", ftInteger}, {"DATA_TYPE", ftString},
                      {"DATA_LENGTH", ftInteger}, {"DATA_PRECISION", ftInteger}, {"DATA_SCALE", ftInteger},
                      {"NULLABLE", ftInteger}, {"DEFAULT_VALUE", ftString}});
    for (const QStringList& table : Tables(session, r)) {
      for (const QStringList& column :
           // Generated columns too (hidden 2 and 3), as "select *" gives
           // them; not the hidden columns (1) of virtual tables.
           Select(session,
                  "SELECT cid, name, type, \"notnull\", dflt_value FROM pragma_table_xinfo(?1, ?2) "
                  "WHERE hidden <> 1 ORDER BY cid",
                  {table[0], r.Schema})) {
        QString base, length, precision, scale;
        SplitDeclaredType(column[2], base, length, precision, scale);
        listing.Add({"", r.Schema, table[0], column[1], QString::number(column[0].toInt() + 1), base, length,
                     precision, scale, column[3] == QLatin1String("0") ? "1" : "0", column[4]});
      }
    }
    return listing.Cursor();
  }
  const bool indexColumns = SameText(kind, QStringLiteral("IndexColumns"));
  if (SameText(kind, QStringLiteral("Indexes")) || indexColumns) {
    TMetaListing indexes({{"TABLE_CATALOG", ftString}, {"TABLE_SCHEMA", ftString}, {"TABLE_NAME", ftString},
                      {"INDEX_CATALOG", ftString}, {"INDEX_SCHEMA", ftString}, {"INDEX_NAME", ftString},
                      {"UNIQUE", ftInteger}});
    TMetaListing columns({{"TABLE_CATALOG", ftString}, {"TABLE_SCHEMA", ftString}, {"TABLE_NAME", ftString},
                      {"INDEX_CATALOG", ftString}, {"INDEX_SCHEMA", ftString}, {"INDEX_NAME", ftString},
                      {"COLUMN_NAME", ftString}, {"COLUMN_POSITION", ftInteger}, {"SORT_ORDER", ftString}});
    TRestrictions tablesOnly = r;
    tablesOnly.Type = QStringLiteral("TABLE");
    for (const QStringList& table : Tables(session, tablesOnly)) {
      for (const QStringList& index :
           Select(session, "SELECT name, \"unique\" FROM pragma_index_list(?1, ?2) ORDER BY name", {table[0], r.Schema})) {
        if (!r.Index.isEmpty() && index[0] != r.Index) continue;
        indexes.Add({"", r.Schema, table[0], "", r.Schema, index[0], index[1]});
        if (!indexColumns) continue;
        for (const QStringList& column :
             Select(session,
                    "SELECT seqno, name, \"desc\" FROM pragma_index_xinfo(?1, ?2) WHERE key = 1 ORDER BY seqno",
                    {index[0], r.Schema})) {
          columns.Add({"", r.Schema, table[0], "", r.Schema, index[0], column[1],
                       QString::number(column[0].toInt() + 1), column[2] == QLatin1String("1") ? "DESC" : "ASC"});
        }
      }
    }
    return indexColumns ? columns.Cursor() : indexes.Cursor();
  }
  throw Exception("Unknown metadata kind: " + kind);
}
