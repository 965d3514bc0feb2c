#include "transfer/run/ConvertSessionExecutor.h"

#include <QFile>
#include <algorithm>

#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/DBGlobalStore.h"
#include "foundation/FileUtil.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/RunContext.h"
#include "foundation/StringList.h"
#include "foundation/SystemUtil.h"
#include "platform/db/engine/ServerWait.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "transfer/options/SourceOptions.h"
#include "transfer/options/SourceSetOptions.h"
#include "transfer/run/BatchOutputer.h"
#include "transfer/run/ConvertOutputer.h"
#include "transfer/run/GridDataConverter.h"
#include "transfer/run/ItemOrder.h"
#include "transfer/session/ConvertItem.h"
#include "transfer/session/ConvertSession.h"

namespace {

void Debug(const QString& AText) {
  TLog::Global().Debug(AText);
}

}  // namespace

TConvertSessionExecutor::TConvertSessionExecutor() : FConverter(std::make_unique<TGridDataConverter>()) {}

TConvertSessionExecutor::~TConvertSessionExecutor() = default;

void TConvertSessionExecutor::SetSession(TTaskSession* ASession) {
  TSessionExecutor::SetSession(ASession);
  auto* session = dynamic_cast<TConvertSession*>(ASession);
  if (ASession && !session) throw Exception(QStringLiteral("Invalid class typecast"));
  FConvertSession = session;
  FConverter->SetConvertItem(session ? session->ConvertItem() : nullptr);
}

bool TConvertSessionExecutor::Execute() {
  bool result = false;
  FFaulted = false;
  DumpSession();
  try {
    if (!FConvertSession) throw Exception("TConvertSessionExecutor.Execute: no session is set.");
    FItemCount = FConvertSession->ItemCount();
    const QString sourceType = FConvertSession->ConvertTypeOptions()->SourceType;
    // A set that chooses nothing would otherwise "succeed" without a row.
    if (FItemCount <= 0 && IsSetType(sourceType)) throw Exception(NoItemChosenText(sourceType));
    // Every item is looked at before the first row is written: a session
    // that cannot run whole writes nothing.
    const QStringList problems = FConvertSession->RunProblems();
    if (!problems.isEmpty())
      throw Exception("The session cannot run, so nothing was written:\r\n" + problems.join("\r\n"));
    StartBatchOutputer();
    BindOutputer();
    Convert();
    result = true;
  } catch (const std::exception& e) {
    const QString message = MessageOf(e);
    if (Outputer()) Outputer()->Output(message);
    TLog::Global().Error("In TConvertSessionExecutor.Execute, " + message);
    NoteFault(e);
  }
  if (FFaulted)
    RunContext::ReportIfErrors(QStringLiteral("Convert Has Exception."));
  else
    RunContext::ForgetErrors();
  return result;
}

void TConvertSessionExecutor::Stop() {
  FStopped = true;
  FConverter->Stop();
  if (Outputer()) Outputer()->Output(QStringLiteral("Stopped"));
}

void TConvertSessionExecutor::DumpSession() {
  if (!RunContext::IsGUI() || !FConvertSession) return;
  try {
    const QString fileName = GetAppDataSubDir(QStringLiteral("Tandrel")) + "recent." + FConvertSession->DefaultExt;
    const QString error = GetFileWriteError(fileName);
    if (!error.isEmpty()) {
      Debug("Cannot create template session file \"" + fileName + "\": " + error);
      return;
    }
    // The dump shows this session only: keys of an earlier dump must not
    // survive in it.
    QFile::remove(fileName);
    FConvertSession->WriteToFile(fileName);
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) Debug(QString::fromUtf8(file.readAll()));
  } catch (const std::exception& e) {
    Debug("Cannot dump session file: " + MessageOf(e));
  }
}

void TConvertSessionExecutor::StartBatchOutputer() {
  if (!FBatchOutputer) return;
  FBatchOutputer->Start();
  FBatchOutputer->SetItemCount(FItemCount);
}

void TConvertSessionExecutor::BindOutputer() {
  if (!Outputer()) throw Exception("TConvertSessionExecutor.Execute: no outputer is set.");
  FConvertOutputer = dynamic_cast<TConvertOutputer*>(Outputer());
  if (!FConvertOutputer) throw Exception(QStringLiteral("Invalid class typecast"));
  FConvertOutputer->SetStatus(FConverter->Status());
  FConvertOutputer->BindEvents();
}

void TConvertSessionExecutor::Convert() {
  // What a wait on a server tells although nothing failed is a line of the run.
  const TServerWaitNotes waitNotes([this](const QString& AText) { OutputMessage(AText); });
  const QString itemsWord = ItemsWord(FConvertSession->ConvertTypeOptions()->SourceType);
  FDestinationLost = false;

  OutputMessage(QStringLiteral("Start Convert"));
  const TItemOrder order = RunOrder();
  std::vector<TItemRun> runs;
  for (size_t place = 0; place < order.Items.size() && !FStopped && !FDestinationLost;) {
    const std::vector<int>* cycle = order.CycleAt(place);
    if (!cycle) {
      place += ConvertAt(order, place, runs);
      continue;
    }
    const size_t end = place + cycle->size();
    if (!ConvertCycle(*cycle, runs))
      while (place < end && !FStopped && !FDestinationLost) place += ConvertAt(order, place, runs);
    place = end;
  }
  FStopped = false;
  try {
    FConverter->EndRun();
  } catch (const std::exception& e) {
    OutputMessage(MessageOf(e));
    TLog::Global().Error("In GridDataConverter.EndRun, " + MessageOf(e));
    NoteFault(e);
  }
  int total = 0;
  TStringList failed;
  TStringList succeeded;
  for (const TItemRun& run : runs) {
    total += run.Rows;
    (run.Succeeded ? succeeded : failed).Add(run.Label);
  }
  const int attempted = int(runs.size());
  FTotalRows = total;
  FFailedItemCount = failed.Count();

  OutputMessage("Total Convert Records: " + QString::number(total));
  OutputMessage(QStringLiteral("End Convert"));
  if (FItemCount > 1) {
    const int failedCount = FFailedItemCount;
    OutputMessage("Total " + QString::number(FItemCount) + " " + itemsWord);
    OutputMessage("Converted " + QString::number(attempted) + " " + itemsWord);
    OutputMessage("Succeeded " + QString::number(attempted - failedCount) + " " + itemsWord);
    OutputMessage("Failed (partly) " + QString::number(failedCount) + " " + itemsWord);
    if (failedCount > 0) {
      OutputMessage("Failed (partly) " + itemsWord + ":");
      for (const QString& item : failed.Items()) OutputMessage(item);
    }
  }
  if (FBatchOutputer) FBatchOutputer->SetTotalRows(total);
  FConvertSession->SourceSetOptions()->UpdateItems(succeeded.Items());
}

TConvertSessionExecutor::TItemRun TConvertSessionExecutor::ConvertItem(int AIndex) {
  TConvertStatus* status = FConverter->Status();
  TItemRun run;
  run.Index = AIndex;
  const QString byIndex = "Item on index: " + QString::number(AIndex);
  const QString before = CurrentSourceDesc();
  try {
    FConvertSession->ConfigOne(AIndex);
    OutputItemNotes();
    run.Label = CurrentSourceDesc();
  } catch (const std::exception& e) {
    OutputItemNotes();
    // The item is named by its source only when it got as far as being
    // selected; until then the source options describe the item before.
    const QString now = CurrentSourceDesc();
    const bool selected = !now.isEmpty() && now != before;
    run.ItemName = selected ? FConvertSession->ItemName() : byIndex;
    run.Label = selected ? now : byIndex;
    ReportException(e, "ConvertSession.ConfigOne(" + QString::number(AIndex) + ")", run.ItemName);
    run.Failed = true;
    return run;
  }
  if (run.Label.isEmpty()) run.Label = byIndex;
  // Only the per-item results name an item so (a query has no item name).
  if (FBatchOutputer) {
    run.ItemName = FConvertSession->ItemName();
    run.TargetName = FConvertSession->TargetName();
  }

  bool converted = false;
  try {
    if (FConvertSession->NeedConvertData()) {
      FConverter->Execute();
      converted = true;
    }
  } catch (const std::exception& e) {
    const QString step = FConverter->CurrentStep().isEmpty() ? MessageOf(e) : FConverter->CurrentStep();
    Debug(QString("MaybeExceptReason: %1 , DataIndex: %2. ").arg(step).arg(FConverter->LoopCount()));
    ReportException(e, QStringLiteral("GridDataConverter.Execute"));
    // What the item wrote before it failed is in the destination.
    if (FConverter->ItemBegan()) run.Rows = status->ConvertedRows;
    // Every item writes through the one destination connection.
    FDestinationLost = FConverter->DestinationLost();
    run.Failed = true;
    return run;
  }

  try {
    FConvertSession->AfterConvertOne(AIndex);
  } catch (const std::exception& e) {
    Debug("ConvertSession.AfterConvertOne(" + QString::number(AIndex) + "): " + MessageOf(e));
  }
  OutputItemNotes();

  // An item whose destination takes no rows (it only creates its table)
  // moved none and did all it had to.
  run.Rows = converted ? status->ConvertedRows : 0;
  const bool partly = converted && (FConverter->IsStopped() || status->HasLosses());
  run.Succeeded = !partly;
  ReportItemResult(partly ? TBatchOutputer::ResultPartly : TBatchOutputer::ResultSuccess, run.Rows);
  return run;
}

TItemOrder TConvertSessionExecutor::RunOrder() {
  TItemOrder order;
  FItemTables.clear();
  try {
    FItemTables = FConvertSession->ItemMapOptions()->ItemTables();
    TDBDictionary* source = SourceDBObjectFactory ? SourceDBObjectFactory->GetDBDictionary() : nullptr;
    TDBDictionary* dest = TargetDBObjectFactory ? TargetDBObjectFactory->GetDBDictionary() : nullptr;
    if (FItemTables.size() == size_t(FItemCount) && source && dest)
      order = OrderItems(FItemTables, *source, *dest);
  } catch (const std::exception& e) {
    // The items then go in their own order, and the server checks each key.
    TLog::Global().Info("TConvertSessionExecutor: the foreign keys of the tables are not known: " + MessageOf(e));
    order = TItemOrder();
  }
  if (order.Items.size() != size_t(FItemCount)) {
    order = TItemOrder();
    FItemTables.clear();
    for (int i = 0; i < FItemCount; ++i) order.Items.push_back(i);
  }
  if (order.Keyed) {
    QStringList labels;
    for (const int item : order.Items) labels.append(ItemLabel(item));
    OutputMessage("The tables are written in the order their foreign keys ask, each after the tables it refers to: " +
                  labels.join(", ") + ".");
  }
  return order;
}

QString TConvertSessionExecutor::ItemLabel(int AIndex) const {
  if (size_t(AIndex) >= FItemTables.size()) return "Item on index: " + QString::number(AIndex);
  const TItemTables& tables = FItemTables[size_t(AIndex)];
  if (SameText(tables.SourceTable, tables.DestTable)) return tables.SourceTable;
  return tables.SourceTable + " into " + tables.DestTable;
}

size_t TConvertSessionExecutor::ConvertAt(const TItemOrder& AOrder, size_t APlace, std::vector<TItemRun>& ARuns) {
  if (const std::vector<int>* group = AOrder.GroupAt(APlace)) {
    ConvertGroup(*group, ARuns);
    return group->size();
  }
  ARuns.push_back(ConvertItem(AOrder.Items[APlace]));
  return 1;
}

bool TConvertSessionExecutor::ConvertCycle(const std::vector<int>& AItems, std::vector<TItemRun>& ARuns) {
  std::vector<TKeyCycle::TTable> tables;
  QStringList names;
  bool appends = true;
  for (const int item : AItems) {
    const TItemTables& itemTables = FItemTables.at(size_t(item));
    tables.push_back({itemTables.DestSchema, itemTables.DestTable});
    if (!names.contains(itemTables.DestTable)) names.append(itemTables.DestTable);
    appends = appends && itemTables.Appends;
  }
  QString whyNot;
  std::unique_ptr<TKeyCycle> cycle;
  try {
    cycle = TKeyCycle::Make(*TargetDBObjectFactory->GetDBDictionary(), tables, appends, whyNot);
  } catch (const std::exception& e) {
    whyNot = "their foreign keys could not be read: " + MessageOf(e);
  }
  if (!cycle) {
    if (!whyNot.isEmpty()) OutputMessage(TKeyCycle::PlanText(names, {}, whyNot));
    return false;
  }
  OutputMessage(cycle->PlanText());
  TRowsToRefuse refused;
  const QString cycleNames = TKeyCycle::ListText(names);
  for (int round = 1;; ++round) {
    std::vector<TItemRun> runs = GroupRound(*cycle, AItems, &refused);
    QString back;  // why the cycle's rows go back
    if (FDestinationLost) back = QStringLiteral("The connection to the destination was lost.");
    else if (FStopped) back = QStringLiteral("The run was stopped before they were all written.");
    else if (cycle->Lost()) back = "Their transaction was lost: " + cycle->LostReason() + ".";
    std::vector<TKeyCycle::TBrokenRow> broken;
    if (back.isEmpty()) {
      try {
        broken = cycle->BrokenRows();
      } catch (const std::exception& e) {
        back = MessageOf(e);
      }
    }
    if (back.isEmpty() && broken.empty()) {
      QString failure;
      if (CommitGroup(*cycle, cycleNames, runs, ARuns, failure)) return true;
      back = "Their commit failed: " + failure;
    }
    if (back.isEmpty() && round == MostCycleRounds)
      back = "After " + QString::number(round) + " rounds some of their rows still break a foreign key.";
    cycle->RollBack();
    if (!back.isEmpty()) {
      TakeBackGroup(runs, "The rows of " + cycleNames + " are taken back: " + back + " Nothing of them landed.", true);
      FailUnwrittenItems(AItems, runs, QStringLiteral("it goes with the rows of the tables it refers to."));
      ARuns.insert(ARuns.end(), runs.begin(), runs.end());
      if (cycle->ChecksLeftOff()) {
        OutputMessage(QStringLiteral("The destination connection's foreign key checks could not be turned on again, so "
                                     "nothing more is written."));
        FDestinationLost = true;
      }
      return true;
    }
    RefuseBrokenRows(AItems, broken, refused);
    OutputMessage("The rows of " + cycleNames +
                  " are taken back, to be written again with the rows that break a foreign key refused.");
    cycle->Restart();
  }
}

void TConvertSessionExecutor::ConvertGroup(const std::vector<int>& AItems, std::vector<TItemRun>& ARuns) {
  const TItemTables& tables = FItemTables.at(size_t(AItems.front()));
  const QString& table = tables.DestTable;
  QStringList labels;
  for (const int item : AItems) labels.append(ItemLabel(item));
  QString whyNot;
  std::unique_ptr<TReplaceGroup> group;
  try {
    group = TReplaceGroup::Make(*TargetDBObjectFactory->GetDBDictionary(), tables.DestSchema, table, whyNot);
  } catch (const std::exception& e) {
    whyNot = "whether " + table + " keeps transactions is not known: " + MessageOf(e);
  }
  OutputMessage(TReplaceGroup::PlanText(labels, table, whyNot));
  if (!group) {
    for (const int item : AItems) {
      if (FStopped || FDestinationLost) return;
      ARuns.push_back(ConvertItem(item));
    }
    return;
  }
  std::vector<TItemRun> runs = GroupRound(*group, AItems, nullptr);
  const QString names = TItemGroup::ListText(labels);
  const auto failed = std::find_if(runs.begin(), runs.end(), [](const TItemRun& ARun) { return ARun.Failed; });
  QString back;  // why the group's rows go back
  if (FDestinationLost) back = QStringLiteral("the connection to the destination was lost");
  else if (FStopped) back = QStringLiteral("the run was stopped before they were all written");
  else if (failed != runs.end()) back = ItemLabel(failed->Index) + " failed";
  else if (group->Lost()) back = "their transaction was lost: " + group->LostReason();
  if (back.isEmpty()) {
    QString failure;
    if (CommitGroup(*group, names, runs, ARuns, failure)) return;
    back = "their commit failed: " + failure;
  }
  group->RollBack();
  TakeBackGroup(runs,
                "The rows of " + names + " are taken back, since " + back + ". Nothing of them landed, and " + table +
                    " keeps the rows it held before.",
                true);
  FailUnwrittenItems(AItems, runs, "it lands only together with the pairs into " + table + " before it.");
  ARuns.insert(ARuns.end(), runs.begin(), runs.end());
}

bool TConvertSessionExecutor::CommitGroup(TItemGroup& AGroup, const QString& ANames, std::vector<TItemRun>& ARuns,
                                          std::vector<TItemRun>& AAllRuns, QString& AFailure) {
  try {
    AGroup.Commit();
    for (const QString& note : AGroup.TakeNotes()) OutputMessage(note);
  } catch (const std::exception& e) {
    FDestinationLost = AGroup.ConnectionLost();
    if (!FDestinationLost) {
      AFailure = MessageOf(e);
      return false;
    }
    TakeBackGroup(ARuns,
                  "The connection to the destination was lost while the rows of " + ANames +
                      " committed, so they may or may not have landed: " + MessageOf(e),
                  false);
  }
  AAllRuns.insert(AAllRuns.end(), ARuns.begin(), ARuns.end());
  return true;
}

std::vector<TConvertSessionExecutor::TItemRun> TConvertSessionExecutor::GroupRound(TItemGroup& AGroup,
                                                                                 const std::vector<int>& AItems,
                                                                                 const TRowsToRefuse* ARefused) {
  std::vector<TItemRun> runs;
  TConvertItem* convertItem = FConvertSession->ConvertItem();
  for (const int item : AItems) {
    if (FStopped || FDestinationLost || AGroup.Lost()) break;
    AGroup.StartItem(item);
    convertItem->ItemGroup = &AGroup;
    const auto rows = ARefused ? ARefused->find(item) : TRowsToRefuse::const_iterator();
    FConverter->SetRowsToRefuse(ARefused && rows != ARefused->end() ? &rows->second : nullptr);
    struct TLeaveGroup {
      TConvertItem* Item;
      TGridDataConverter* Converter;
      ~TLeaveGroup() {
        Item->ItemGroup = nullptr;
        Converter->SetRowsToRefuse(nullptr);
      }
    } leave{convertItem, FConverter.get()};
    runs.push_back(ConvertItem(item));
    if (runs.back().Failed) AGroup.ItemFailed(ItemLabel(item));
  }
  return runs;
}

void TConvertSessionExecutor::FailUnwrittenItems(const std::vector<int>& AItems, std::vector<TItemRun>& ARuns,
                                                 const QString& AWhy) {
  // Items a stop or a lost destination kept from running are not tried.
  if (FStopped || FDestinationLost) return;
  for (size_t i = ARuns.size(); i < AItems.size(); ++i) {
    TItemRun run;
    run.Index = AItems[i];
    run.Label = run.ItemName = ItemLabel(AItems[i]);
    OutputMessage(run.Label + " is not written: " + AWhy);
    ReportItemResult(TBatchOutputer::ResultFailed, 0, run.ItemName, FItemTables.at(size_t(AItems[i])).DestTable);
    ARuns.push_back(run);
  }
}

void TConvertSessionExecutor::RefuseBrokenRows(const std::vector<int>& AItems,
                                               const std::vector<TKeyCycle::TBrokenRow>& ABroken,
                                               TRowsToRefuse& ARefused) {
  for (const int item : AItems) {
    int count = 0;
    const TKeyCycle::TBrokenRow* first = nullptr;
    for (const TKeyCycle::TBrokenRow& row : ABroken) {
      if (row.Item != item) continue;
      if (!first) first = &row;
      ++count;
      ARefused[item].insert(row.Row, row.Reason);
    }
    if (first)
      OutputMessage(QString::number(count) + (count == 1 ? " row of " : " rows of ") + ItemLabel(item) +
                    (count == 1 ? " breaks" : " break") + " a foreign key; the first is Row " +
                    QString::number(first->Row) + ": " + first->Reason);
  }
}

void TConvertSessionExecutor::TakeBackGroup(std::vector<TItemRun>& ARuns, const QString& AText, bool ATakenBack) {
  OutputMessage(AText);
  for (TItemRun& run : ARuns) {
    if (run.Rows == 0 && !run.Succeeded) continue;
    // Its count line told the rows it wrote into the transaction.
    if (ATakenBack && run.Rows > 0)
      OutputMessage("Nothing of " + ItemLabel(run.Index) + " landed: its " + QString::number(run.Rows) +
                    (run.Rows == 1 ? " row is" : " rows are") + " taken back.");
    run.Rows = 0;
    run.Succeeded = false;
    ReportItemResult(TBatchOutputer::ResultFailed, 0, run.ItemName, run.TargetName);
  }
}

void TConvertSessionExecutor::OutputItemNotes() {
  for (const QString& note : FConvertSession->TakeItemNotes()) OutputMessage(note);
}

void TConvertSessionExecutor::OutputMessage(const QString& AText) {
  if (Outputer()) Outputer()->Output(AText);
  Debug(AText);
}

QString TConvertSessionExecutor::CurrentSourceDesc() const {
  TSourceOptions* source = FConvertSession->SourceSetOptions()->SourceOptions();
  return source ? source->SourceDesc() : QString();
}

void TConvertSessionExecutor::ReportException(const std::exception& AError, const QString& AWhere,
                                              const QString& AItemName) {
  const QString message = MessageOf(AError);
  OutputMessage(QStringLiteral("Convert Failed"));
  OutputMessage("ConvertSessionExecutor.Convert " + AWhere + " Exception");
  OutputMessage(message);
  if (Trim(message) == QStringLiteral("I/O error 32"))
    OutputMessage(QStringLiteral("Please close data file if it is opened in other application."));
  ReportItemResult(TBatchOutputer::ResultFailed, 0, AItemName);
  TLog::Global().Error("In " + AWhere + ", " + message);
  NoteFault(AError);
}

void TConvertSessionExecutor::NoteFault(const std::exception& AError) {
  if (!dynamic_cast<const Exception*>(&AError)) FFaulted = true;
}

void TConvertSessionExecutor::ReportItemResult(const QString& AResult, int ARows, const QString& AItemName,
                                               const QString& ATargetName) {
  if (!FBatchOutputer) return;
  FBatchOutputer->BeginItem(AItemName.isNull() ? FConvertSession->ItemName() : AItemName);
  FBatchOutputer->SetResult(AResult);
  if (AResult != TBatchOutputer::ResultFailed) FBatchOutputer->SetRows(ARows);
  FBatchOutputer->SetTarget(ATargetName.isNull() ? FConvertSession->TargetName() : ATargetName);
}
