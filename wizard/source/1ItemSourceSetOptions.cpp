#include "wizard/source/1ItemSourceSetOptions.h"

void T1ItemSourceSetOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  SourceOptions()->SaveToFile(AFileName, ASection);
}

void T1ItemSourceSetOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  SourceOptions()->LoadFromFile(AFileName, ASection);
  SourceOptions()->Refresh();
}

bool T1ItemSourceSetOptions::IsEqual(const TDataConvertModel& AOther) const {
  return SourceOptions()->IsEqual(*CastModel<T1ItemSourceSetOptions>(AOther).SourceOptions());
}

QString T1ItemSourceSetOptions::ItemDesc() const {
  return SourceOptions()->SourceDesc();
}
