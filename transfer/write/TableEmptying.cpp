#include "transfer/write/TableEmptying.h"

#include <algorithm>

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/DBWriteExecutor.h"
#include "transfer/write/ReplaceNotes.h"
#include "transfer/write/SqlCreator.h"

namespace {

void Run(TUniConnection& AConnection, const QString& ASql) {
  TUniQuery query(&AConnection);
  query.SetSQL(ASql);
  query.Execute();
}

// ASql under ASetting, which goes back also when ASql fails. Raises the
// statement and the driver's message, with the server's code.
void RunUnder(TUniConnection& AConnection, const TDBHelper::TSessionSetting& ASetting, const QString& ASql) {
  if (!ASetting.Set.isEmpty()) Run(AConnection, ASetting.Set);
  try {
    Run(AConnection, ASql);
  } catch (const Exception& error) {
    if (!ASetting.Back.isEmpty()) {
      try {
        Run(AConnection, ASetting.Back);
      } catch (const Exception& e) {
        TLog::Global().Info("TTableEmptying: the session setting could not go back after a failure: " + e.Message());
      }
    }
    throw Exception(TDBWriteExecutor::StatementError(ASql, error.Message()), error.ErrorCode());
  }
  // Raises when it fails: the session must not write on with the setting.
  if (!ASetting.Back.isEmpty()) Run(AConnection, ASetting.Back);
}

}  // namespace

TTableEmptying::TTableEmptying(TUniConnection& AConnection, TSqlCreator& ACreator)
    : FCreator(ACreator),
      FFacts(TDBObjectFactory::CreateDBDictionary(&AConnection)->GetEmptyingFacts(ACreator.Schema(), ACreator.Table())) {
  FIdentity = FFacts.Identity.isEmpty() ? FCreator.GetQualifiedTableName() : FFacts.Identity;
  const std::vector<TEmptyingFacts::TReference>& references = FFacts.References;
  FChecksOff = !references.empty() && std::all_of(references.begin(), references.end(),
                                                  [](const TEmptyingFacts::TReference& AReference) {
                                                    return AReference.Self;
                                                  });
  FIdsFromOldCounter =
      !FFacts.AutoIncrementField.isEmpty() && IndexOfText(FCreator.WrittenNames(), FFacts.AutoIncrementField) < 0;
}

QString TTableEmptying::Refusal() const {
  const QStringList reaches = ReplaceNotes::Reaches(FFacts);
  return reaches.isEmpty() ? QString() : ReplaceNotes::RefusalText(FCreator.Table(), reaches);
}

QStringList TTableEmptying::NotesBeforeFirstRow() const {
  if (!FIdsFromOldCounter) return {};
  return {ReplaceNotes::CounterKeptLine(FCreator.Table(), FFacts.AutoIncrementField)};
}

void TTableEmptying::Delete(TUniConnection& AConnection) const {
  RunUnder(AConnection, FChecksOff ? FCreator.DBHelper().ForeignKeyChecksOffSetting() : TDBHelper::TSessionSetting(),
           FCreator.GetDeleteSql());
}

void TTableEmptying::SetCounterBack(TUniConnection& AConnection) {
  // Ids the server gave from the old counter left it after the highest.
  if (FFacts.AutoIncrementField.isEmpty() || FIdsFromOldCounter) return;
  const TDBHelper& dialect = FCreator.DBHelper();
  const QString sql = dialect.GetCounterBackSql(FCreator.GetQualifiedTableName());
  if (sql.isEmpty()) return;
  try {
    RunUnder(AConnection, dialect.TableLockWaitSetting(CounterLockWaitSeconds), sql);
  } catch (const Exception& e) {
    FNotes.append(ReplaceNotes::CounterNotSetBackLine(FCreator.Table(), e.Message()));
  }
}

QStringList TTableEmptying::TakeNotes() {
  return std::exchange(FNotes, {});
}
