// What the statement builder costs per row of a multi-row INSERT of
// literals, the way the values-array writer sends 500 rows at a time: the
// row text built value by value, next to the bare concatenation of the same
// texts without any literal rules (the floor).

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include "dbaccess/mysql/MysqlDBClassInit.h"
#include "foundation/DateFormatParser.h"
#include "foundation/RttiUtil.h"
#include "transfer/write/SqlCreator.h"
#include "transfer/write/TableStruct.h"

namespace {

constexpr int RowsPerInsert = 500;

QList<QStringList> SampleRows() {
  QList<QStringList> rows;
  for (int i = 0; i < RowsPerInsert; ++i)
    rows.append({QString::number(i), "Customer '" + QString::number(i) + "' of town: Zürich",
                 QString::number(i * 1.25), QString("2021-01-%1").arg(i % 28 + 1, 2, 10, QChar('0'))});
  return rows;
}

struct TSetup {
  TSetup() {
    RegisterMysqlDBClasses();
    TRttiUtil::RegisterClassType<TDateFormatParser>("UMysqlDateFormatParser.TMysqlDateFormatParser");
    Structure.SetDBType("Mysql");
    Structure.Table = "rows_in";
    Structure.FieldNames = {"id", "name", "price", "day"};
    Structure.FieldTypes.Add("id", ftInteger);
    Structure.FieldTypes.Add("name", ftString);
    Structure.FieldTypes.Add("price", ftFloat);
    Structure.FieldTypes.Add("day", ftDate);
    Structure.DateFormats.SetValue("day", "%Y-%m-%d");
    Creator.SetTableStruct(&Structure);
    Creator.Prepare();
  }
  TTableStruct Structure;
  TSqlCreator Creator;
};

void RowTextValueByValue(benchmark::State& state) {
  TSetup setup;
  const QList<QStringList> rows = SampleRows();
  for (auto _ : state) {
    QString sql = "insert ignore into `rows_in` (`id`,`name`,`price`,`day`) values";
    for (const QStringList& row : rows) {
      sql += QLatin1String("\r\n ");
      setup.Creator.AppendRowValues(sql, RowValuesOf(row));
      sql += ',';
    }
    benchmark::DoNotOptimize(sql);
  }
  state.SetItemsProcessed(state.iterations() * RowsPerInsert);
}

void RowTextBareConcatenation(benchmark::State& state) {
  const QList<QStringList> rows = SampleRows();
  for (auto _ : state) {
    QString sql = "insert ignore into `rows_in` (`id`,`name`,`price`,`day`) values";
    for (const QStringList& row : rows) {
      sql += QLatin1String("\r\n (") + row[0] + ",'" + row[1] + "'," + row[2] + ",str_to_date('" + row[3] +
             "','%Y-%m-%d')),";
    }
    benchmark::DoNotOptimize(sql);
  }
  state.SetItemsProcessed(state.iterations() * RowsPerInsert);
}

}  // namespace

BENCHMARK(RowTextValueByValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(RowTextBareConcatenation)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
