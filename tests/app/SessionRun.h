#pragma once
// Session files written by hand for the command-line tests, and the rows of
// a source and a destination table compared value by value.

#include <gtest/gtest.h>

#include <QMap>
#include <algorithm>

#include "tests/app/CmdLineRun.h"
#include "transfer/read/BadFileName.h"

namespace SessionRun {

// The [Load] section of a session: the conversion kind, then the given
// keys; the rows-select and misc keys default to every row, no error limit
// and no log file of the session's own.
inline QString WriteSession(const QString& AFileName, const QString& AConvertType,
                            const QList<QPair<QString, QString>>& AKeys) {
  const QString sourceType = AConvertType.section("To", 0, 0);
  const QString destType = AConvertType.section("To", 1);
  QString text = "[Load]\r\nConvertType=" + AConvertType + "\r\nSourceType=" + sourceType + "\r\nDestType=" +
                 destType + "\r\nSourceStoreType=\r\n";
  QMap<QString, QString> defaults{{"LoadRowsType", "All"}, {"LoadRows", "0"},   {"SkipRows", "0"},
                                  {"ErrorsToAllow", "0"},  {"LogFile", ""},    {"MapColumns", "0"}};
  for (const auto& [key, value] : AKeys) {
    text += key + "=" + value + "\r\n";
    defaults.remove(key);
  }
  for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) text += it.key() + "=" + it.value() + "\r\n";
  return TestEnv::WriteFile(AFileName, text.toUtf8());
}

// A Tables To Tables session of the (source, destination) pairs APairs,
// their sources chosen in that order, into ASchema in the write mode AMode;
// AMore: further keys.
inline QString WriteTablesSession(const QString& AFileName, const QList<QPair<QString, QString>>& APairs,
                                  const QString& ASchema, const QString& AMode,
                                  const QList<QPair<QString, QString>>& AMore = {}) {
  QStringList sources, maps;
  for (const auto& [source, dest] : APairs) {
    if (!sources.contains(source)) sources.append(source);
    maps.append("-1;" + source + ";" + dest);
  }
  QList<QPair<QString, QString>> keys{{"SourceSchema", ""},          {"SelectedItems", sources.join(",")},
                                      {"TableMaps", maps.join("|")}, {"FieldsMaps", ""},
                                      {"DestSchema", ASchema},       {"LoadType", AMode}};
  keys += AMore;
  return WriteSession(AFileName, "TableSetToTableSet", keys);
}

// Both logon sections for a SQLite source file and a database on the test server.
inline void WriteLogons(const QString& ASessionFile, const QString& ASqliteFile, const QString& AMysqlDatabase) {
  CmdLine::WriteSqliteSection(ASessionFile, "SourceDB", ASqliteFile);
  CmdLine::WriteMysqlSection(ASessionFile, "TargetDB", AMysqlDatabase);
}

// A test of its own SQLite source file (made by Source) and its own
// database on the test server, with a log file for the run.
class TSqliteToMysqlTest : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    FDatabase = std::make_unique<DbTest::TMysqlTestDatabase>();
    FDir = TestEnv::NewTempDir();
    FLogFile = FDir + "/run.log";
    FSourceFile = FDir + "/source.sqlite";
    FDest = FDatabase->Connect();
  }

  void Source(const QStringList& AStatements) {
    auto sqlite = DbTest::SqliteConnection(FSourceFile, true);
    sqlite->Open();
    for (const QString& sql : AStatements) DbTest::Exec(*sqlite, sql);
  }
  QString LogText() const { return QString::fromUtf8(TestEnv::ReadFile(FLogFile)); }

  std::unique_ptr<DbTest::TMysqlTestDatabase> FDatabase;
  QString FDir, FLogFile, FSourceFile;
  std::unique_ptr<TUniConnection> FDest;
};

inline const QString Null = QStringLiteral("<NULL>");

// A value as both sides must agree on it: numbers by their value (the
// source's REAL 0.99 and the destination's DECIMAL 0.99 are one value).
inline QString Canonical(const TField& AField) {
  if (AField.IsNull()) return Null;
  const QString text = AField.AsString();
  bool isNumber = false;
  const double number = text.toDouble(&isNumber);
  if (isNumber && !text.trimmed().isEmpty()) return QString::number(number, 'g', 15);
  return text;
}

inline QList<QStringList> Rows(TUniConnection& AConnection, const QString& ASql) {
  TUniQuery query(&AConnection);
  query.SetSQL(ASql);
  query.Execute();
  QList<QStringList> rows;
  while (!query.Eof()) {
    QStringList row;
    for (int i = 0; i < query.FieldCount(); ++i) row.append(Canonical(query.Fields(i)));
    rows.append(row);
    query.Next();
  }
  return rows;
}

// Every row of both statements, in their order, equal value by value.
inline void ExpectSameRows(TUniConnection& ASource, const QString& ASourceSql, TUniConnection& ADest,
                           const QString& ADestSql) {
  const QList<QStringList> source = Rows(ASource, ASourceSql);
  const QList<QStringList> dest = Rows(ADest, ADestSql);
  ASSERT_EQ(dest.size(), source.size()) << ADestSql.toStdString();
  for (qsizetype i = 0; i < source.size(); ++i)
    ASSERT_EQ(dest[i], source[i]) << "row " << i << " of " << ADestSql.toStdString();
}

// The first value of each row of a table's rejected-rows file, in the
// order of their numbers.
inline QStringList RejectedIds(const QString& ATable) {
  QString text = QString::fromUtf8(TestEnv::ReadFile(TableBadFileName(ATable)));
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QStringList ids;
  for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts)) ids.append(line.section(',', 0, 0).remove('"'));
  std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
  return ids;
}

}  // namespace SessionRun
