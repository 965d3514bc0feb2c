// The catalogue listings of both engines: tables and views, columns with
// their types, sizes, nullability and defaults, indexes and their columns.

#include <gtest/gtest.h>

#include "platform/db/query/UniMetaData.h"
#include "platform/runtime/Exception.h"
#include "tests/support/DbTestSupport.h"

namespace {

// Every row of a listing as "value|value|..." of the named columns.
QStringList Rows(TUniConnection& connection, const QString& kind, const QStringList& columns,
                 const QStringList& restrictions = {}) {
  TUniMetaData meta(&connection);
  meta.SetMetaDataKind(kind);
  for (const QString& item : restrictions) meta.Restrictions().SetValue(item.section('=', 0, 0), item.section('=', 1));
  meta.Open();
  QStringList rows;
  for (; !meta.Eof(); meta.Next()) {
    QStringList values;
    for (const QString& column : columns) {
      const TField& field = meta.FieldByName(column);
      values.append(field.IsNull() ? QString("NULL") : field.AsString());
    }
    rows.append(values.join('|'));
  }
  return rows;
}

class MetaData : public DbTest::EngineTest {
 protected:
  void SetUp() override {
    DbTest::EngineTest::SetUp();
    if (IsSkipped()) return;
    DbTest::Exec(Connection(), IsMysql() ? "create table m (id int primary key, name varchar(40) not null default 'x', "
                                           "price decimal(10,2), note text, created datetime)"
                                         : "create table m (id integer primary key, name nvarchar(40) not null "
                                           "default 'x', price decimal(10,2), note text, created datetime)");
    DbTest::Exec(Connection(), "create unique index ux_m_name on m (name)");
    DbTest::Exec(Connection(), "create index ix_m_price_created on m (price, created desc)");
    DbTest::Exec(Connection(), "create table `o'dd` (a int)");
    DbTest::Exec(Connection(), "create view v_m as select id, name from m");
  }
  QString TableType() const { return IsMysql() ? "BASE TABLE" : "TABLE"; }
};

TEST_P(MetaData, ListsTablesAndViewsByType) {
  EXPECT_EQ(Rows(Connection(), "Tables", {"TABLE_NAME"}, {"TABLE_TYPE=" + TableType()}), QStringList({"m", "o'dd"}));
  EXPECT_EQ(Rows(Connection(), "Tables", {"TABLE_NAME", "TABLE_TYPE"}, {"TABLE_TYPE=VIEW"}), QStringList({"v_m|VIEW"}));
  EXPECT_EQ(Rows(Connection(), "Tables", {"TABLE_NAME"}), QStringList({"m", "o'dd", "v_m"}));
  EXPECT_EQ(Rows(Connection(), "Tables", {"TABLE_NAME"}, {"TABLE_NAME=o'dd"}), QStringList({"o'dd"}));
}

TEST_P(MetaData, ListsColumnsWithTypesSizesAndDefaults) {
  const QStringList rows = Rows(Connection(), "Columns",
                                {"COLUMN_NAME", "COLUMN_POSITION", "DATA_TYPE", "DATA_LENGTH", "DATA_PRECISION",
                                 "DATA_SCALE", "NULLABLE"},
                                {"TABLE_NAME=m"});
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0].toLower(), IsMysql() ? "id|1|int|null|10|0|0" : "id|1|integer|null|null|null|1");
  EXPECT_EQ(rows[1].toLower(), IsMysql() ? "name|2|varchar|40|null|null|0" : "name|2|nvarchar|40|null|null|0");
  EXPECT_EQ(rows[2].toLower(), "price|3|decimal|null|10|2|1");
  EXPECT_TRUE(rows[3].toLower().startsWith("note|4|text|")) << rows[3].toStdString();
  EXPECT_TRUE(rows[4].toLower().startsWith("created|5|datetime|null|")) << rows[4].toStdString();
  EXPECT_EQ(Rows(Connection(), "Columns", {"DEFAULT_VALUE"}, {"TABLE_NAME=m"}).value(1), "'x'");
  EXPECT_EQ(Rows(Connection(), "Columns", {"COLUMN_NAME"}, {"TABLE_NAME=o'dd"}), QStringList({"a"}));
}

TEST_P(MetaData, ListsIndexesAndTheirColumnsInOrder) {
  QStringList indexes = Rows(Connection(), "Indexes", {"INDEX_NAME", "UNIQUE"}, {"TABLE_NAME=m"});
  indexes.removeIf([](const QString& row) { return row.startsWith("PRIMARY|") || row.startsWith("sqlite_autoindex"); });
  EXPECT_EQ(indexes, QStringList({"ix_m_price_created|0", "ux_m_name|1"}));
  EXPECT_EQ(Rows(Connection(), "IndexColumns", {"INDEX_NAME", "COLUMN_NAME", "COLUMN_POSITION", "SORT_ORDER"},
                 {"TABLE_NAME=m", "INDEX_NAME=ix_m_price_created"}),
            QStringList({"ix_m_price_created|price|1|ASC", "ix_m_price_created|created|2|DESC"}));
}

TEST_P(MetaData, AnUnknownKindFails) {
  TUniMetaData meta(&Connection());
  meta.SetMetaDataKind("Procedures");
  EXPECT_THROW(meta.Open(), Exception);
  EXPECT_FALSE(meta.Active());
}

TANDREL_ENGINE_TESTS(MetaData);

TEST(SqliteMetaData, DescribesTheChinookDatabase) {
  auto connection = DbTest::SqliteConnection(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"));
  connection->Open();
  EXPECT_EQ(Rows(*connection, "Tables", {"TABLE_NAME"}, {"TABLE_TYPE=TABLE"}),
            QStringList({"Album", "Artist", "Customer", "Employee", "Genre", "Invoice", "InvoiceLine", "MediaType",
                         "Playlist", "PlaylistTrack", "Track"}));
  EXPECT_EQ(Rows(*connection, "Columns", {"COLUMN_NAME", "DATA_TYPE", "DATA_LENGTH", "NULLABLE"}, {"TABLE_NAME=Album"}),
            QStringList({"AlbumId|INTEGER|NULL|0", "Title|NVARCHAR|160|0", "ArtistId|INTEGER|NULL|0"}));
  EXPECT_EQ(Rows(*connection, "IndexColumns", {"INDEX_NAME", "COLUMN_NAME"}, {"TABLE_NAME=PlaylistTrack"}),
            QStringList({"IFK_PlaylistTrackPlaylistId|PlaylistId", "IFK_PlaylistTrackTrackId|TrackId",
                         "sqlite_autoindex_PlaylistTrack_1|PlaylistId",
                         "sqlite_autoindex_PlaylistTrack_1|TrackId"}));
}

}  // namespace
