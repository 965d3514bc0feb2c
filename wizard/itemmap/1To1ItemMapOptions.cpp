#include "wizard/itemmap/1To1ItemMapOptions.h"

bool T1To1ItemMapOptions::IsEqual(const TDataConvertModel& AOther) const {
  CastModel<T1To1ItemMapOptions>(AOther);
  return true;
}
