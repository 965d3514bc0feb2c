#include "transfer/write/KeyCycle.h"

#include <algorithm>
#include <set>

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/schema/TableInfo.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/SqlCreator.h"

namespace {

// Rows of the run asked about in one statement.
constexpr size_t RowsPerQuestion = 500;

QString TableKey(const QString& ASchema, const QString& ATable) {
  return LowerCase(ASchema) + "." + ATable;
}

}  // namespace

std::unique_ptr<TKeyCycle> TKeyCycle::Make(TDBDictionary& ADictionary, const std::vector<TTable>& ATables,
                                           bool AAppends, QString& AWhyNot) {
  AWhyNot.clear();
  const TDBHelper* dialect = ADictionary.Helper();
  // A destination whose sessions cannot turn their checks off does not
  // check keys as rows come (SQLite, as the program connects to it).
  if (!dialect || dialect->ForeignKeyChecksOffSetting().Set.isEmpty()) return nullptr;
  if (!AAppends) {
    AWhyNot = QStringLiteral("only an Append writes rows so");
    return nullptr;
  }
  std::unique_ptr<TKeyCycle> cycle(new TKeyCycle);
  cycle->FDialect = dialect;
  const QString defaultSchema = ADictionary.GetDefaultSchema();
  cycle->FDefaultSchema = defaultSchema;
  for (const TTable& table : ATables) {
    const QString schema = Trim(table.Schema).isEmpty() ? defaultSchema : table.Schema;
    if (cycle->Find(schema, table.Name)) continue;
    cycle->FTables.push_back({{schema, table.Name}, ADictionary.GetForeignKeys(schema, table.Name), false});
  }
  // A key that refers to the table itself or to one written after it finds
  // no parent yet.
  for (size_t i = 0; i < cycle->FTables.size(); ++i) {
    TCycleTable& table = cycle->FTables[i];
    for (const TForeignKey& key : table.Keys) {
      const TCycleTable* parent =
          cycle->Find(key.ParentSchema.isEmpty() ? table.Table.Schema : key.ParentSchema, key.ParentTable);
      if (parent && parent - cycle->FTables.data() >= qsizetype(i)) table.Unchecked = true;
    }
  }
  for (const TCycleTable& table : cycle->FTables) {
    const QString& schema = table.Table.Schema;
    const QString& name = table.Table.Name;
    if (!ADictionary.KeepsWritesInTransactions(schema, name)) {
      AWhyNot = name + " keeps no transactions";
      return nullptr;
    }
    if (!table.Unchecked) continue;
    if (ADictionary.FiresTriggers(schema, name)) {
      AWhyNot = name + " has triggers, whose own statements would go without their foreign keys checked";
      return nullptr;
    }
    TTableInfo indexes;
    ADictionary.GetIndexes(schema, name, indexes);
    bool keyed = false;
    for (int k = 0; k < indexes.IndexTypes.Count(); ++k)
      if (indexes.IndexTypes.ValueFromIndex(k) == IndexTypeUnique) keyed = true;
    if (!keyed) {
      AWhyNot = name + " has no primary or unique key to tell its rows by";
      return nullptr;
    }
  }
  return cycle;
}

QString TKeyCycle::PlanText(const QStringList& ATables, const QStringList& AUnchecked, const QString& AWhyNot) {
  const QString names = ListText(ATables);
  const QString refer = ATables.size() == 1 ? names + " refers to itself through a foreign key"
                                            : names + " refer to each other through foreign keys";
  if (!AWhyNot.isEmpty())
    return refer + ", but cannot be written in one transaction: " + AWhyNot +
           ". A row whose parent is not there yet is refused.";
  if (ATables.size() == 1)
    return refer + ": its rows go in one transaction with its foreign key checks off, which commits once every "
                   "foreign key of them holds.";
  return refer + ": they are written in one transaction, " + ListText(AUnchecked) +
         " with the foreign key checks off, which commits once every foreign key of their rows holds.";
}

QString TKeyCycle::PlanText() const {
  QStringList tables, unchecked;
  for (const TCycleTable& table : FTables) {
    tables.append(table.Table.Name);
    if (table.Unchecked) unchecked.append(table.Table.Name);
  }
  return PlanText(tables, unchecked, QString());
}

TKeyCycle::TCycleTable* TKeyCycle::Find(const QString& ASchema, const QString& ATable) {
  const QString schema = Trim(ASchema).isEmpty() ? FDefaultSchema : ASchema;
  for (TCycleTable& table : FTables)
    if (table.Table.Name == ATable && SameText(table.Table.Schema, schema)) return &table;
  return nullptr;
}

void TKeyCycle::Run(const QString& ASql) {
  TUniQuery query(Connection());
  query.SetSQL(ASql);
  query.Execute();
}

void TKeyCycle::BeginItem(TUniConnection& AConnection, TSqlCreator& ACreator, QStringList& ANotes) {
  FUncheckedItem = false;
  FCreator = nullptr;
  FItemKey.clear();
  TItemGroup::BeginItem(AConnection, ACreator, ANotes);
  const TCycleTable* table = Find(ACreator.Schema(), ACreator.Table());
  if (!table || !table->Unchecked) return;
  const QList<QList<int>> keys = WrittenUniqueKeys(AConnection, ACreator);
  if (keys.isEmpty()) {
    ANotes.append(ACreator.Table() +
                  " is written with its foreign keys checked: the run does not write a key of it whole, by which "
                  "its rows would be told.");
    return;
  }
  Run(FDialect->ForeignKeyChecksOffSetting().Set);
  FChecksOff = true;
  FItemKey = keys.front();
  FItemTable = TableKey(table->Table.Schema, table->Table.Name);
  FCreator = &ACreator;
  FUncheckedItem = true;
}

void TKeyCycle::Took(const std::vector<TSentRow>& ARows) {
  if (!FUncheckedItem) return;
  TToldRows& told = FTold[FItemTable];
  for (const TSentRow& row : ARows) {
    QString match = KeyMatchOf(*FCreator, FItemKey, row);
    if (match.isEmpty()) ++told.Untold;
    else told.Rows.push_back({Item(), row.Row, std::move(match)});
  }
}

void TKeyCycle::EndItem() noexcept {
  FUncheckedItem = false;
  FCreator = nullptr;
  if (!std::exchange(FChecksOff, false)) return;
  try {
    Run(FDialect->ForeignKeyChecksOffSetting().Back);
  } catch (const std::exception& e) {
    FChecksLeftOff = true;
    Lose("its foreign key checks could not be turned on again: " + MessageOf(e));
    TLog::Global().Error("TKeyCycle: " + LostReason());
  }
}

std::vector<TKeyCycle::TBrokenRow> TKeyCycle::BrokenRows() {
  std::vector<TBrokenRow> broken;
  if (!Connection()) return broken;
  if (!Connection()->InTransaction()) {
    Lose(QStringLiteral("the destination connection no longer holds the transaction of its rows"));
    throw Exception("The foreign keys cannot be checked: " + LostReason() + ".");
  }
  for (const TCycleTable& table : FTables) {
    if (!table.Unchecked) continue;
    const auto told = FTold.constFind(TableKey(table.Table.Schema, table.Table.Name));
    if (told == FTold.cend()) continue;
    if (told->Untold > 0)
      throw Exception(QString::number(told->Untold) + " rows of " + table.Table.Name +
                      " have a NULL in the key they are told by, so their foreign keys cannot be checked.");
    for (const TForeignKey& key : table.Keys)
      for (size_t first = 0; first < told->Rows.size(); first += RowsPerQuestion)
        AskKey(table, key, told->Rows, first, std::min(RowsPerQuestion, told->Rows.size() - first), broken);
  }
  // A row that breaks two keys is refused once, for the first.
  std::set<std::pair<int, int>> seen;
  std::vector<TBrokenRow> once;
  for (TBrokenRow& row : broken)
    if (seen.insert({row.Item, row.Row}).second) once.push_back(std::move(row));
  return once;
}

void TKeyCycle::AskKey(const TCycleTable& ATable, const TForeignKey& AKey, const std::vector<TToldRow>& ARows,
                       size_t AFirst, size_t ACount, std::vector<TBrokenRow>& ABroken) {
  QString cases, any, present, columns, joins;
  for (size_t i = 0; i < ACount; ++i) {
    const QString& match = ARows[AFirst + i].Match;
    cases += " when " + match + " then " + QString::number(i + 1);
    any += (any.isEmpty() ? "(" : " or (") + match + ")";
  }
  for (qsizetype c = 0; c < AKey.Columns.size(); ++c) {
    const QString column = "c." + FDialect->QuoteName(AKey.Columns.at(c));
    const QString parentColumn = AKey.ParentColumns.value(c);
    if (parentColumn.isEmpty())
      throw Exception("The foreign key " + AKey.Name + " of " + ATable.Table.Name + " names no parent column.");
    present += " and " + column + " is not null";
    columns += ", " + column;
    joins += (joins.isEmpty() ? "" : " and ") + ("p." + FDialect->QuoteName(parentColumn)) + " = " + column;
  }
  const QString parentSchema = AKey.ParentSchema.isEmpty() ? ATable.Table.Schema : AKey.ParentSchema;
  TUniQuery query(Connection());
  // Only the rows of the run are asked about: a row the table held before
  // is not the run's to refuse.
  query.SetSQL("select case" + cases + " end" + columns + " from " +
               FDialect->GetQualifiedName(ATable.Table.Schema, ATable.Table.Name) + " c where (" + any + ")" +
               present + " and not exists (select 1 from " + FDialect->GetQualifiedName(parentSchema, AKey.ParentTable) +
               " p where " + joins + ")");
  query.Execute();
  const QString name = AKey.Name.isEmpty() ? QStringLiteral("a foreign key") : "the foreign key " + AKey.Name;
  for (; !query.Eof(); query.Next()) {
    const qint64 place = query.Fields(0).AsLargeInt();
    if (place < 1 || place > qint64(ACount)) continue;
    const TToldRow& row = ARows[AFirst + size_t(place - 1)];
    QStringList pairs;
    for (qsizetype c = 0; c < AKey.Columns.size(); ++c)
      pairs.append(AKey.ParentColumns.at(c) + " = " + query.Fields(int(c + 1)).AsString());
    ABroken.push_back({row.Item, row.Row,
                       "The row breaks " + name + " of " + ATable.Table.Name + ": " + AKey.ParentTable +
                           " has no row where " + pairs.join(" and ") + "."});
  }
}

void TKeyCycle::Restart() {
  FTold.clear();
  TItemGroup::Restart();
}
