#include "transfer/write/ReplaceGroup.h"

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/side/DBDictionary.h"
#include "platform/runtime/SysUtils.h"

std::unique_ptr<TReplaceGroup> TReplaceGroup::Make(TDBDictionary& ADictionary, const QString& ASchema,
                                                   const QString& ATable, QString& AWhyNot) {
  AWhyNot.clear();
  const TDBHelper* dialect = ADictionary.Helper();
  const QString schema = Trim(ASchema).isEmpty() ? ADictionary.GetDefaultSchema() : ASchema;
  if (!dialect || !dialect->SupportsTransaction() || !ADictionary.KeepsWritesInTransactions(schema, ATable)) {
    AWhyNot = ATable + " keeps no transactions";
    return nullptr;
  }
  return std::unique_ptr<TReplaceGroup>(new TReplaceGroup);
}

QString TReplaceGroup::PlanText(const QStringList& AItems, const QString& ATable, const QString& AWhyNot) {
  const QString items = ListText(AItems);
  if (!AWhyNot.isEmpty())
    return items + " go one after the other, but cannot land together: " + AWhyNot +
           ". Should a later one fail, " + ATable + " keeps the rows of those before it.";
  return items + " go one after the other and land together: " + ATable +
         " is emptied before the first of them in one transaction, which holds the rows of them all and commits "
         "after the last, so that should any of them fail, " + ATable + " keeps the rows it held before.";
}

void TReplaceGroup::ItemFailed(const QString& ALabel) {
  Lose(ALabel + " failed");
}
