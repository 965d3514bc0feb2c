#include "transfer/options/DestOptions.h"

#include "transfer/base/DataWriter.h"
#include "transfer/options/DateFormatMatcher.h"

TDestOptions::TDestOptions() = default;

TDestOptions::~TDestOptions() {
  FDataWriter.reset();
}

void TDestOptions::AfterConstruction() {
  TDataConvertModel::AfterConstruction();
  CreateDataWriter();
}

bool TDestOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TDestOptions>(AOther);
  return FieldNames.Items() == other.FieldNames.Items() && DateFormats.Items() == other.DateFormats.Items() &&
         NullIfValues.Items() == other.NullIfValues.Items();
}

void TDestOptions::ClearItems() {
  FieldNames.Clear();
  DateFormats.Clear();
  NullIfValues.Clear();
  KeyFields.Clear();
}

void TDestOptions::AddItem(const TDestItemInfo& AInfo) {
  StoreItem(AInfo, true);
}

void TDestOptions::AddItemUnchecked(const TDestItemInfo& AInfo) {
  StoreItem(AInfo, false);
}

void TDestOptions::StoreItem(const TDestItemInfo& AInfo, bool ACheckDateField) {
  const QString& name = AInfo.FieldName;
  FieldNames.Add(name);
  if (!name.isEmpty()) {
    if (ACheckDateField) {
      if (DateFormatMatcher && DateFormatMatcher->IsDateField(name)) DateFormats.SetValue(name, AInfo.DateFormat);
    } else if (!AInfo.DateFormat.isEmpty()) {
      DateFormats.SetValue(name, AInfo.DateFormat);
    }
  }
  if (!AInfo.NullIf.isEmpty()) NullIfValues.SetValue(name, AInfo.NullIf);
  if (AInfo.IsKey) KeyFields.Add(name);
}

QString TDestOptions::DateFormat(int AIndex) const {
  return DateFormats.Values(FieldName(AIndex));
}

QString TDestOptions::NullIfValue(int AIndex) const {
  return NullIfValues.Values(FieldName(AIndex));
}

bool TDestOptions::IsKeyField(int AIndex) const {
  return KeyFields.IndexOf(FieldName(AIndex)) >= 0;
}

void TDestOptions::PrepareConvert() {
  Refresh();
  ConfigDataWriter();
}

void TDestOptions::FreeDataWriter() {
  FDataWriter.reset();
  FBorrowedWriter = nullptr;
}

void TDestOptions::SetDataWriter(std::unique_ptr<TDataWriter> AWriter) {
  FDataWriter = std::move(AWriter);
  FBorrowedWriter = nullptr;
}

void TDestOptions::SetBorrowedDataWriter(TDataWriter* AWriter) {
  FDataWriter.reset();
  FBorrowedWriter = AWriter;
}
