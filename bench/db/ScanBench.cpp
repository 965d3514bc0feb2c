// What finding the names of a long SQL file costs: the parameters of a
// statement with a name per value (scanned, collected and each set by
// name), and the macros of a script. The time per name must stay flat from
// 25,000 to 200,000 names; the fitted complexity is printed last.

#include <benchmark/benchmark.h>

#include <QString>

#include "platform/db/query/UniQuery.h"
#include "platform/db/query/UniScript.h"

namespace {

QString TextOfNames(int count, QChar sigil) {
  QString text = "insert into t values ";
  text.reserve(count * 10);
  for (int i = 0; i < count; ++i) text += QLatin1String("\r\n (") + sigil + 'n' + QString::number(i) + QLatin1String("),");
  text.chop(1);
  return text;
}

void ParamsOfALongStatement(benchmark::State& state) {
  const int count = int(state.range(0));
  const QString sql = TextOfNames(count, ':');
  for (auto _ : state) {
    TUniQuery query;  // without a connection: scanned, never run
    query.SetSQL(sql);
    for (int i = 0; i < count; i += 97) query.ParamByName("N" + QString::number(i)).SetAsInteger(i);
    benchmark::DoNotOptimize(query.Params().Count());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(ParamsOfALongStatement)->RangeMultiplier(2)->Range(25000, 200000)->Unit(benchmark::kMillisecond)->Complexity();

void MacrosOfALongScript(benchmark::State& state) {
  const int count = int(state.range(0));
  TUniScript script;
  script.SetSQL(TextOfNames(count, '&'));
  for (auto _ : state) {
    script.ClearMacros();
    for (const QString& name : script.MacroNames()) script.SetMacro(name, name.mid(1));
    benchmark::DoNotOptimize(script.Statements());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(MacrosOfALongScript)->RangeMultiplier(2)->Range(25000, 200000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
