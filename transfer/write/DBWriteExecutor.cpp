#include "transfer/write/DBWriteExecutor.h"

#include <algorithm>

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/side/DBLogon.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/base/DataWriter.h"
#include "transfer/write/ItemGroup.h"
#include "transfer/write/ReplaceNotes.h"
#include "transfer/write/SqlCreator.h"
#include "transfer/write/TableEmptying.h"

void TDBWriteExecutor::SetQuery(TUniQuery* AQuery) {
  FQuery = AQuery;
}

QString TDBWriteExecutor::StatementError(const QString& ASql, const QString& AMessage) {
  QString text = ASql;
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace('\r', '\n');
  QString lines;
  for (const QString& line : text.split('\n')) lines += line + "\r\n";
  // A text that ends with a line break gives no empty last line.
  if (text.endsWith('\n')) lines.chop(2);
  return lines + "\r\n" + AMessage;
}

QString TDBWriteExecutor::TriggersOutsideNote(const QString& ATable) {
  return "The triggers of " + ATable +
         " write into tables that keep no transactions: its rows go one a statement, so that each row's triggers "
         "run once; a row sent again after the server took back its statement (a lock wait, a deadlock) runs them "
         "again.";
}

TWriteErrorHandler* TDBWriteExecutor::ErrorHandler() const {
  return FWriter ? FWriter->WriteErrorHandler() : nullptr;
}

void TDBWriteExecutor::ReportFailedRow(int ARow, const TRowValues& AValues, const QString& AMessage,
                                       QString& AFirstError) const {
  if (TWriteErrorHandler* handler = ErrorHandler()) {
    handler->DeferredWriteError(handler->PositionTextOf(ARow), AValues, AMessage);
    return;
  }
  if (AFirstError.isEmpty()) AFirstError = AMessage;
}

int TDBWriteExecutor::CurrentRow() const {
  TWriteErrorHandler* handler = ErrorHandler();
  return handler ? handler->CurrentRowIndex() : 0;
}

QString TDBWriteExecutor::PositionText(int ARow) const {
  TWriteErrorHandler* handler = ErrorHandler();
  return handler ? handler->PositionTextOf(ARow) : QString();
}

bool TDBWriteExecutor::ConnectionLost() const {
  return FQuery && FQuery->Connection() && FQuery->Connection()->Lost();
}

bool TDBWriteExecutor::WritesNewRows() const {
  const QString mode = LowerCase(FSqlCreator->GetLoadType());
  return mode == QLatin1String("append") || mode == QLatin1String("replace");
}

void TDBWriteExecutor::EndOnLostConnection(const QString& AMessage, const std::vector<TSentRow>& AInDoubt,
                                           int ANotWritten) {
  EndAfterLoss(AMessage, AInDoubt, false, 0, ANotWritten);
}

void TDBWriteExecutor::EndOnLostCommit(const QString& AMessage, const std::vector<TSentRow>& AInDoubt,
                                       int ADuplicates, int ANotWritten) {
  EndAfterLoss(AMessage, AInDoubt, true, ADuplicates, ANotWritten);
}

void TDBWriteExecutor::EndAfterLoss(const QString& AMessage, const std::vector<TSentRow>& AInDoubt, bool ACommit,
                                    int ADuplicates, int ANotWritten) {
  FLost = true;
  TConnectionLoss loss;
  loss.Message = AMessage;
  loss.NotWritten = ANotWritten;
  TWriteErrorHandler* handler = ErrorHandler();
  if (!AInDoubt.empty()) {
    std::vector<bool> found;
    QString reason;
    if (!WritesNewRows())
      reason = "rows that " + FSqlCreator->GetLoadType() + " writes cannot be told by their key";
    else if (QString error; !ReopenLostConnection(*FQuery->Connection(), error))
      reason = "the destination could not be reached again: " + error;
    else
      FindLandedRows(*FQuery->Connection(), *FSqlCreator, AInDoubt, found, reason);
    if (found.empty()) {
      loss.Unknown = int(AInDoubt.size());
      loss.FirstUnknown = PositionText(AInDoubt.front().Row);
      loss.LastUnknown = PositionText(AInDoubt.back().Row);
      loss.UnknownReason = reason;
    } else if (ACommit) {
      // A key found may be one the table held before: the commit landed
      // when every key is there, and then the rows its statements left out
      // are not the run's.
      const bool landed = std::all_of(found.begin(), found.end(), [](bool f) { return f; });
      if (landed) {
        Landed(AInDoubt.back().Row);
        if (ADuplicates > 0 && handler) handler->DuplicateRowsSkipped(ADuplicates);
      } else {
        loss.NotWritten += int(AInDoubt.size());
      }
    } else {
      for (size_t i = 0; i < AInDoubt.size(); ++i) {
        if (found.at(i)) Landed(AInDoubt.at(i).Row);
        else ++loss.NotWritten;
      }
    }
  }
  // The transaction went with the connection, and the emptying with it.
  if (EmptyingInTransaction() && !ACommit) loss.OldRowsKept = true;
  if (FAnyLanded) loss.LastLanded = PositionText(FLastLanded);
  if (handler) handler->ConnectionLost(loss);
  throw Exception(loss.Text());
}

void TDBWriteExecutor::EmptyTableInTransaction() {
  TUniConnection& connection = *FQuery->Connection();
  for (int resends = 0;; ++resends) {
    FWitness.ReadOldRows(connection, *FSqlCreator);
    try {
      FEmptying->Delete(connection);
      break;
    } catch (const Exception& error) {
      const bool waitedOut = FSqlCreator->DBHelper().IsTransactionRolledBackError(error.ErrorCode());
      if (!waitedOut || resends >= MaxEmptyingResends || ConnectionLost())
        throw Exception(ReplaceNotes::EmptyingFailedText(FSqlCreator->Table(), error.Message()), error.ErrorCode());
      TLog::Global().Info("TDBWriteExecutor: the table's emptying goes again: " + error.Message());
    }
    // Nothing but the emptying was in the transaction, which may be gone.
    connection.Rollback();
    connection.StartTransaction();
  }
  FEmptyingOpen = true;
}

void TDBWriteExecutor::EmptyingCommitted() {
  if (FEmptying) FEmptying->SetCounterBack(*FQuery->Connection());
}

void TDBWriteExecutor::ChooseWitness(int AHeldRows, const std::vector<TSentRow>& ALastRows, int ALater) {
  try {
    FWitness.Choose(*FQuery->Connection(), *FSqlCreator, FEmptyingOpen, AHeldRows, ALastRows);
  } catch (const Exception& e) {
    // The transaction went with the connection.
    EndOnLostConnection(e.Message(), {}, AHeldRows + ALater);
  }
}

void TDBWriteExecutor::EndOnLostWholeCommit(const QString& AMessage, int AHeldRows, int AFirstRow, int ALastRow,
                                            int ANotWritten) {
  FLost = true;
  TConnectionLoss loss;
  loss.Message = AMessage;
  loss.NotWritten = ANotWritten;
  QString reason;
  TCommitFate fate = TCommitFate::Unknown;
  if (QString error; !ReopenLostConnection(*FQuery->Connection(), error))
    reason = "the destination could not be reached again: " + error;
  else
    fate = FWitness.Fate(*FQuery->Connection(), *FSqlCreator, reason);
  if (fate == TCommitFate::Landed) {
    if (AHeldRows > 0) Landed(ALastRow);
  } else if (fate == TCommitFate::NotLanded) {
    loss.NotWritten += AHeldRows;
    loss.OldRowsKept = FEmptyingOpen;
  } else {
    loss.OldRowsKeptUnlessLanded = FEmptyingOpen;
    if (AHeldRows > 0) {
      loss.Unknown = AHeldRows;
      loss.FirstUnknown = PositionText(AFirstRow);
      loss.LastUnknown = PositionText(ALastRow);
      loss.UnknownReason = reason;
    }
  }
  FEmptyingOpen = false;
  if (FAnyLanded) loss.LastLanded = PositionText(FLastLanded);
  if (TWriteErrorHandler* handler = ErrorHandler()) handler->ConnectionLost(loss);
  throw Exception(loss.Text());
}

bool TDBWriteExecutor::EmptyingInTransaction() const {
  return FEmptyingOpen || (FItemGroup && FItemGroup->Emptying());
}

QString TDBWriteExecutor::TakenBackMessage(const QString& AReason) const {
  QString reason = Trim(AReason);
  if (!reason.endsWith('.')) reason += '.';
  return reason + " " + TDataWriter::TakenBackText(EmptyingInTransaction());
}

void TDBWriteExecutor::RaiseTakenBack(const QString& AMessage) const {
  if (TWriteErrorHandler* handler = ErrorHandler()) handler->ItemTakenBack(AMessage);
  throw Exception(AMessage);
}

void TDBWriteExecutor::RollBackWhenFreed() noexcept {
  TUniConnection* connection = FQuery ? FQuery->Connection() : nullptr;
  if (FLost || !connection || !connection->Connected()) return;
  try {
    connection->Rollback();
  } catch (const std::exception& e) {
    TLog::Global().Error(ClassNameOf(typeid(*this)) + ": the transaction left open could not be rolled back: " +
                         MessageOf(e));
  }
}

void TDBWriteExecutor::RefuseAfterLoss() {
  throw Exception(QStringLiteral("The connection to the destination was lost: no row is written any more."));
}
