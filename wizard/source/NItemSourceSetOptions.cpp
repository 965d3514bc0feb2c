#include "wizard/source/NItemSourceSetOptions.h"

#include "foundation/FileUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "wizard/framework/ConvertPartFactory.h"
#include "wizard/keys/SetSessionKeys.h"

TNItemSourceSetOptions::TNItemSourceSetOptions(const QString& ASourceType, const QString& ASetType)
    : TSourceSetOptions(ASourceType), SetType(ASetType) {}

TNItemSourceSetOptions::~TNItemSourceSetOptions() = default;

void TNItemSourceSetOptions::AfterConstruction() {
  TSourceSetOptions::AfterConstruction();
  SourceOptions()->SetType = SetType;
  FChoiceOptions = ConvertPartFactory()->NewSourceSetChoiceOptions(SourceType);
}

void TNItemSourceSetOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  FChoiceOptions->SaveToFile(AFileName, ASection);
  SourceOptions()->SaveToFile(AFileName, ASection);
}

void TNItemSourceSetOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  FChoiceOptions->LoadFromFile(AFileName, ASection);
  // Each table of a many-to-many set has its own columns: a column choice
  // saved without the mapping flag belongs to no table in particular.
  if (SetType == SetTypes::SetTypeNTo1 || ReadTextFromFile(ExpandFileName(AFileName)).contains(SetSessionKeys::MapColumnsMarker))
    SourceOptions()->LoadFromFile(AFileName, ASection);
  SourceOptions()->SetItemName(FChoiceOptions->FirstItemName());
  SourceOptions()->Refresh();
}

bool TNItemSourceSetOptions::IsEqual(const TDataConvertModel& AOther) const {
  const auto& other = CastModel<TNItemSourceSetOptions>(AOther);
  if (!FChoiceOptions->IsEqual(*other.FChoiceOptions)) return false;
  // The set points its inner options at each chosen item itself, so which
  // item they read last is no setting of the session: only their column
  // choice is, and in a many-to-many set only while the columns are mapped
  // (each item drops it otherwise).
  const TSourceOptions& mine = *SourceOptions();
  const TSourceOptions& theirs = *other.SourceOptions();
  if (SetType == SetTypes::SetTypeNToN && !mine.MapColumns && !theirs.MapColumns) return true;
  return mine.TSourceOptions::IsEqual(theirs);
}

void TNItemSourceSetOptions::Refresh() {
  FChoiceOptions->Refresh();
}

void TNItemSourceSetOptions::UpdateItems(const QStringList& AItems) {
  FChoiceOptions->UpdateItems(AItems);
}

void TNItemSourceSetOptions::SelectItem(int AIndex) {
  FChoiceOptions->SelectItem(*SourceOptions(), AIndex);
  if (SetType == SetTypes::SetTypeNToN) SourceOptions()->ResetColumnsUnlessMapped();
  SourceOptions()->Refresh();
}

QStringList TNItemSourceSetOptions::RunProblems() {
  QStringList problems;
  for (int i = 0; i < ItemCount(); ++i) problems << ItemRunProblems(i);
  return problems;
}

QStringList TNItemSourceSetOptions::ItemRunProblems(int AIndex) {
  TSourceOptions& source = *SourceOptions();
  try {
    SelectItem(AIndex);
  } catch (const std::exception& e) {
    return {source.ItemText() + " cannot be read: " + MessageOf(e)};
  }
  return source.ItemProblems();
}

int TNItemSourceSetOptions::ItemCount() const {
  return FChoiceOptions->ItemCount();
}

QString TNItemSourceSetOptions::ItemDesc() const {
  return FChoiceOptions->ItemDesc();
}

int TNItemSourceSetOptions::IndexOfItem(const QString& AName) const {
  return FChoiceOptions->IndexOfItem(AName);
}

const QStringList& TNItemSourceSetOptions::ItemList() const {
  return FChoiceOptions->ItemList();
}

QString TNItemSourceSetOptions::NewItemName(const QString& AName) const {
  return FChoiceOptions->NewItemName(AName);
}
