#include "wizard/dest/NItemDestSetOptions.h"

#include "wizard/framework/ConvertPartFactory.h"

TNItemDestSetOptions::TNItemDestSetOptions(const QString& ADestType) : TDestSetOptions(ADestType) {}

TNItemDestSetOptions::~TNItemDestSetOptions() = default;

void TNItemDestSetOptions::AfterConstruction() {
  TDestSetOptions::AfterConstruction();
  FContainOptions = ConvertPartFactory()->NewDestSetContainOptions(DestType);
}

void TNItemDestSetOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  FContainOptions->SaveToFile(AFileName, ASection);
}

void TNItemDestSetOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  FContainOptions->LoadFromFile(AFileName, ASection);
}

bool TNItemDestSetOptions::IsEqual(const TDataConvertModel& AOther) const {
  return FContainOptions->IsEqual(*CastModel<TNItemDestSetOptions>(AOther).FContainOptions);
}

void TNItemDestSetOptions::Refresh() {
  FContainOptions->Refresh();
}

void TNItemDestSetOptions::SetReferableItems(const QStringList& AItems) {
  FContainOptions->ApplyReferableItems(*DestOptions(), AItems);
  DestOptions()->Refresh();
}

QString TNItemDestSetOptions::ItemDesc() const {
  return FContainOptions->GetContainerName();
}
