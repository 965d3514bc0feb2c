#include "wizard/dest/1ItemDestSetOptions.h"

void T1ItemDestSetOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  DestOptions()->SaveToFile(AFileName, ASection);
}

void T1ItemDestSetOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  DestOptions()->LoadFromFile(AFileName, ASection);
  DestOptions()->Refresh();
}

bool T1ItemDestSetOptions::IsEqual(const TDataConvertModel& AOther) const {
  return DestOptions()->IsEqual(*CastModel<T1ItemDestSetOptions>(AOther).DestOptions());
}

QString T1ItemDestSetOptions::ItemDesc() const {
  return DestOptions()->DestDesc();
}
