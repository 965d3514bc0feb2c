#include "wizard/itemmap/NTo1ItemMapOptions.h"

#include "transfer/options/DestSetOptions.h"
#include "transfer/options/SourceSetOptions.h"

bool TNTo1ItemMapOptions::IsEqual(const TDataConvertModel& AOther) const {
  CastModel<TNTo1ItemMapOptions>(AOther);
  return true;
}

void TNTo1ItemMapOptions::SelectItem(int AIndex) {
  SourceSet->SelectItem(AIndex);
  TDestOptions& dest = *DestSet->DestOptions();
  dest.SharedDest = true;
  dest.IsFirstItem = AIndex == 0;
  dest.IsLastItem = AIndex + 1 == ItemCount();
}
