#include "transfer/options/DestItemInfo.h"

void ClearDestItemInfo(TDestItemInfo& AInfo) {
  AInfo.FieldName.clear();
  AInfo.DateFormat.clear();
  AInfo.NullIf.clear();
  AInfo.IsKey = false;
}
