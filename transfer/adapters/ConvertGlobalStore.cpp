#include "transfer/adapters/ConvertGlobalStore.h"

bool ReadDateTimeAsText = true;
TDBConvertObjectFactory* SourceConvertObjectFactory = nullptr;
TDBConvertObjectFactory* TargetConvertObjectFactory = nullptr;
