#include "transfer/run/ConvertSessionExecutor.h"

#include <QFile>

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
  int total = 0;
  int attempted = 0;
  TStringList failed;
  TStringList succeeded;
  TConvertStatus* status = FConverter->Status();

  OutputMessage(QStringLiteral("Start Convert"));
  for (int i = 0; i < FItemCount; ++i) {
    if (FStopped) break;
    ++attempted;
    const QString byIndex = "Item on index: " + QString::number(i);
    const QString before = CurrentSourceDesc();
    QString label;
    try {
      FConvertSession->ConfigOne(i);
      OutputItemNotes();
      label = CurrentSourceDesc();
    } catch (const std::exception& e) {
      OutputItemNotes();
      // The item is named by its source only when it got as far as being
      // selected; until then the source options describe the item before.
      const QString now = CurrentSourceDesc();
      const bool selected = !now.isEmpty() && now != before;
      ReportException(e, "ConvertSession.ConfigOne(" + QString::number(i) + ")",
                      selected ? FConvertSession->ItemName() : byIndex);
      failed.Add(selected ? now : byIndex);
      continue;
    }
    if (label.isEmpty()) label = byIndex;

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
      failed.Add(label);
      // What the item wrote before it failed is in the destination.
      if (FConverter->ItemBegan()) total += status->ConvertedRows;
      // Every item writes through the one destination connection.
      if (FConverter->DestinationLost()) break;
      continue;
    }

    try {
      FConvertSession->AfterConvertOne(i);
    } catch (const std::exception& e) {
      Debug("ConvertSession.AfterConvertOne(" + QString::number(i) + "): " + MessageOf(e));
    }
    OutputItemNotes();

    // An item whose destination takes no rows (it only creates its table)
    // moved none and did all it had to.
    const int rows = converted ? status->ConvertedRows : 0;
    const bool partly = converted && (FConverter->IsStopped() || status->HasLosses());
    total += rows;
    if (partly)
      failed.Add(label);
    else
      succeeded.Add(label);
    ReportItemResult(partly ? TBatchOutputer::ResultPartly : TBatchOutputer::ResultSuccess, rows);
  }
  FStopped = false;
  try {
    FConverter->EndRun();
  } catch (const std::exception& e) {
    OutputMessage(MessageOf(e));
    TLog::Global().Error("In GridDataConverter.EndRun, " + MessageOf(e));
    NoteFault(e);
  }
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

void TConvertSessionExecutor::ReportItemResult(const QString& AResult, int ARows, const QString& AItemName) {
  if (!FBatchOutputer) return;
  FBatchOutputer->BeginItem(AItemName.isNull() ? FConvertSession->ItemName() : AItemName);
  FBatchOutputer->SetResult(AResult);
  if (AResult != TBatchOutputer::ResultFailed) FBatchOutputer->SetRows(ARows);
  FBatchOutputer->SetTarget(FConvertSession->TargetName());
}
