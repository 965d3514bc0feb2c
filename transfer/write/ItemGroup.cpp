#include "transfer/write/ItemGroup.h"

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/SqlCreator.h"
#include "transfer/write/TableEmptying.h"

TItemGroup::TItemGroup() = default;

TItemGroup::~TItemGroup() = default;

QString TItemGroup::ListText(const QStringList& ANames) {
  if (ANames.size() <= 1) return ANames.value(0);
  return QStringList(ANames.mid(0, ANames.size() - 1)).join(", ") + " and " + ANames.last();
}

void TItemGroup::BeginItem(TUniConnection& AConnection, TSqlCreator& ACreator, QStringList& /*ANotes*/) {
  if (Lost()) throw Exception(FLostReason);
  if (!FConnection) {
    AConnection.StartTransaction();
    FConnection = &AConnection;
  } else if (FConnection != &AConnection || !AConnection.InTransaction()) {
    // A connection opened again, or a statement that ended the transaction.
    Lose(QStringLiteral("the destination connection no longer holds the transaction of its rows"));
    throw Exception("The rows of " + ACreator.Table() + " cannot join those of the items before it: " + FLostReason +
                    ".");
  }
}

void TItemGroup::Lose(const QString& AReason) {
  if (FLostReason.isEmpty()) FLostReason = AReason.isEmpty() ? QStringLiteral("its transaction was lost") : AReason;
}

bool TItemGroup::ConnectionLost() const {
  return FConnection && FConnection->Lost();
}

void TItemGroup::HoldEmptying(std::unique_ptr<TTableEmptying> AEmptying) {
  FEmptying = std::move(AEmptying);
}

void TItemGroup::Commit() {
  if (!FConnection) return;
  FConnection->Commit();
  if (FEmptying) FEmptying->SetCounterBack(*FConnection);
}

QStringList TItemGroup::TakeNotes() {
  return FEmptying ? FEmptying->TakeNotes() : QStringList();
}

void TItemGroup::RollBack() noexcept {
  if (!FConnection || !FConnection->Connected()) return;
  try {
    FConnection->Rollback();
  } catch (const std::exception& e) {
    TLog::Global().Info("TItemGroup: the rows of the group could not be rolled back: " + MessageOf(e));
  }
}

void TItemGroup::Restart() {
  FConnection = nullptr;
  FLostReason.clear();
  FEmptying.reset();
}
