#include "transfer/session/ConvertItem.h"

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/runtime/Exception.h"
#include "transfer/base/DataReader.h"
#include "transfer/base/DataWriter.h"
#include "transfer/files/BadFileCreator.h"
#include "transfer/options/ConvertMiscOptions.h"
#include "transfer/options/ConvertRowsSelectOptions.h"
#include "transfer/options/DestOptions.h"
#include "transfer/options/SourceOptions.h"
#include "transfer/read/PartRowDataReader.h"

namespace {

void Step(const QString& AText) {
  TLog::Global().Debug(AText);
}

}  // namespace

TConvertItem::TConvertItem() : FBadFileCreator(std::make_unique<TBadFileCreator>()) {}

TConvertItem::~TConvertItem() = default;

void TConvertItem::CheckOptions() const {
  if (!SourceOptions || !DestOptions || !RowsSelectOptions || !MiscOptions)
    throw Exception("TConvertItem: the item is not configured.");
}

void TConvertItem::Prepare() {
  CheckOptions();
  Step("SourceOptions.PrepareConvert");
  TLog::GetLogger("cmdline").Info("SourceOptions.PrepareConvert");
  SourceOptions->PrepareConvert();
  Step("SourceOptions.DataReader");
  FRowWindow.reset();
  FDataReader = SourceOptions->DataReader();
  if (!DestOptions->SharedDest || DestOptions->IsFirstItem || !FSharedDestPrepared) {
    FSharedDestPrepared = false;
    Step("DestOptions.PrepareConvert");
    DestOptions->PrepareConvert();
    Step("DestOptions.DataWriter");
    FDataWriter = DestOptions->DataWriter();
    FSharedDestPrepared = DestOptions->SharedDest && FDataWriter;
  }
  if (!FDataReader) throw Exception("TConvertItem.Prepare: the source options have no data reader.");
  if (!FDataWriter) throw Exception("TConvertItem.Prepare: the destination options have no data writer.");
  FDataWriter->SetItemGroup(ItemGroup);
  Step("ConfigDataReaderWithConvertRowsSelectOptions");
  ConfigDataReaderWithConvertRowsSelectOptions();
  if (FDataWriter->NeedInitBySourceTableStruct()) {
    Step("FDataWriter.InitBySourceTableStruct");
    FDataWriter->InitBySourceTableStruct(SourceOptions->TableStruct());
  }
  if (IsMultiItem && FDataWriter->NeedReadSourceSample()) {
    Step("FDataWriter.ReadSourceSample");
    FDataWriter->ReadSourceSample(SourceOptions->SampleRows);
  }
  Step(SourceOptions->Description());
  Step(DestOptions->Description());
  Step(FDataReader->Description());
  Step(FDataWriter->Description());
}

void TConvertItem::ConfigDataReaderWithConvertRowsSelectOptions() {
  if (!RowsSelectOptions->IsPartWindow()) return;
  const int skipRows = RowsSelectOptions->SkipRows;
  const int total = FDataReader->RecordCount();
  if (total > 0 && total < skipRows + 1)
    throw Exception("Error: Skip rows (" + QString::number(skipRows) + ") >= Total rows (" + QString::number(total) +
                    ")");
  FRowWindow = std::make_unique<TPartRowDataReader>(FDataReader, skipRows + 1, RowsSelectOptions->LoadRows);
  FDataReader = FRowWindow.get();
}

void TConvertItem::DoAfterDataReaderOpen() {
  FBadFileCreator->Init(FDataReader);
  CheckColumnCount();
}

void TConvertItem::CheckColumnCount() {
  const int readCount = FDataReader->FieldCount();
  const int writeCount = FDataWriter->WritableFieldCount();
  if (writeCount >= readCount) return;
  throw Exception(QString("ReadColumnCount: %1 > WriteColumnCount: %2, SourceOptions.SelectedColumnCount: %3, "
                          "SourceOptions.OriginColumnCount: %4. ")
                      .arg(readCount)
                      .arg(writeCount)
                      .arg(SourceOptions->SelectedColumnCount())
                      .arg(SourceOptions->OriginColumnCount()));
}

TBadFileCreatorBase* TConvertItem::BadFileCreator() const {
  return FBadFileCreator.get();
}

int TConvertItem::ErrorsToAllow() const {
  return MiscOptions ? MiscOptions->ErrorsToAllow : 0;
}

bool TConvertItem::SharedDest() const {
  return DestOptions && DestOptions->SharedDest;
}

bool TConvertItem::IsFirstItem() const {
  return !DestOptions || DestOptions->IsFirstItem;
}

bool TConvertItem::IsLastItem() const {
  return !DestOptions || DestOptions->IsLastItem;
}

bool TConvertItem::NeedConvertData() const {
  CheckOptions();
  return DestOptions->NeedConvertData();
}
