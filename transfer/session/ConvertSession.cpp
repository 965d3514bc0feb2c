#include "transfer/session/ConvertSession.h"

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/options/ConvertMiscOptions.h"
#include "transfer/options/ConvertRowsSelectOptions.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "transfer/options/DestSetOptions.h"
#include "transfer/options/ItemMapOptions.h"
#include "transfer/options/SessionObjectFactory.h"
#include "transfer/options/SourceSetOptions.h"
#include "transfer/session/ConvertItem.h"

TConvertSession::TConvertSession(std::unique_ptr<TConvertTypeOptions> AConvertTypeOptions) {
  if (!AConvertTypeOptions) throw Exception("TConvertSession: no conversion-type options.");
  TSessionObjectFactory* factory = SessionObjectFactory();
  FConvertTypeOptions = AddModel(std::move(AConvertTypeOptions));
  FSourceSetOptions = AddModel(factory->NewSourceSetOptions(*FConvertTypeOptions));
  FDestSetOptions = AddModel(factory->NewDestSetOptions(*FConvertTypeOptions));
  FItemMapOptions = AddModel(factory->NewItemMapOptions(*FConvertTypeOptions));
  FRowsSelectOptions = AddModel(NewModel<TConvertRowsSelectOptions>());
  FMiscOptions = AddModel(NewModel<TConvertMiscOptions>());
  FItemMapOptions->SetSourceSet(FSourceSetOptions);
  FItemMapOptions->SetDestSet(FDestSetOptions);
  FConvertItem = std::make_unique<TConvertItem>();
}

TConvertSession::~TConvertSession() {
  FConvertItem.reset();
  FModels.clear();
}

template <typename T>
T* TConvertSession::AddModel(std::unique_ptr<T> AModel) {
  if (!AModel) throw Exception("TConvertSession: the session object factory gave no model.");
  T* model = AModel.get();
  FModels.push_back(std::move(AModel));
  return model;
}

void TConvertSession::SaveToFile(const QString& AFileName) {
  TTaskSession::SaveToFile(AFileName);
  WriteToFile(AFileName);
}

void TConvertSession::LoadFromFile(const QString& AFileName) {
  TTaskSession::LoadFromFile(AFileName);
  if (Section.isEmpty()) Section = QStringLiteral("Convert");
  for (const auto& model : FModels) {
    model->LoadFromFile(AFileName, Section);
    model->Refresh();
  }
  if (FConvertTypeOptions->ConvertType.isEmpty()) {
    const QString ext = ExtractFileExt(AFileName);
    FConvertTypeOptions->ConvertType = ext.isEmpty() ? QString() : SessionObjectFactory()->GetConvertTypeByFileExt(ext);
  }
}

bool TConvertSession::IsEqual(const TTaskSession& AOther) const {
  const auto* other = dynamic_cast<const TConvertSession*>(&AOther);
  if (!other) throw Exception(QStringLiteral("Invalid class typecast"));
  if (FModels.size() != other->FModels.size()) return false;
  for (size_t i = 0; i < FModels.size(); ++i)
    if (!FModels[i]->IsEqual(*other->FModels[i])) return false;
  return true;
}

void TConvertSession::WriteToFile(const QString& AFileName) {
  if (Section.isEmpty()) Section = QStringLiteral("Convert");
  for (const auto& model : FModels) model->SaveToFile(AFileName, Section);
}

bool TConvertSession::IsEmpty() const {
  if (!FileName.isEmpty()) return false;
  return FDestSetOptions->ItemDesc().isEmpty() || FItemMapOptions->ItemCount() <= 0;
}

std::unique_ptr<TTaskSession> TConvertSession::NewEmpty() const {
  return SessionObjectFactory()->NewSession(TConvertTypeOptions::Clone(*FConvertTypeOptions));
}

QString TConvertSession::Description() const {
  QString text = "From : " + FSourceSetOptions->ItemDesc() + "\r\nTo : " + FDestSetOptions->ItemDesc();
  const QString mode = FDestSetOptions->WriteModeDesc();
  if (!mode.isEmpty()) text += "\r\n" + mode;
  return text;
}

int TConvertSession::ItemCount() const {
  return FItemMapOptions->ItemCount();
}

QStringList TConvertSession::RunProblems() {
  return FItemMapOptions->RunProblems();
}

void TConvertSession::ConfigOne(int AIndex) {
  FItemMapOptions->SelectItem(AIndex);
  LogModels();
  TSourceOptions* source = FSourceSetOptions->SourceOptions();
  FConvertItem->IsMultiItem = ItemCount() > 1;
  FConvertItem->SourceOptions = source;
  FConvertItem->DestOptions = FDestSetOptions->DestOptions();
  FConvertItem->RowsSelectOptions = FRowsSelectOptions;
  FConvertItem->MiscOptions = FMiscOptions;
  // A run must never write its log over the file it reads.
  if (source && source->IsFileSource() && FMiscOptions->LogFile == source->SourceDesc())
    throw Exception("Log File can not set to Source Data File.");
}

bool TConvertSession::NeedConvertData() const {
  return FConvertItem->NeedConvertData();
}

void TConvertSession::AfterConvertOne(int AIndex) {
  FItemMapOptions->AfterConvertOne(AIndex);
}

QStringList TConvertSession::TakeItemNotes() {
  return FItemMapOptions ? FItemMapOptions->TakeNotes() : QStringList();
}

QString TConvertSession::ItemName() const {
  TSourceOptions* source = FSourceSetOptions->SourceOptions();
  return source ? source->ItemName() : QString();
}

QString TConvertSession::TargetName() const {
  TDestOptions* dest = FDestSetOptions->DestOptions();
  return dest ? dest->ItemName() : QString();
}

void TConvertSession::LogModels() const {
  for (const auto& model : FModels) TLog::Global().Debug(model->Description());
}
