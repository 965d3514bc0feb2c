#include "transfer/write/ConvertGlobalStore.h"

TDBConvertObjectFactory* SourceConvertObjectFactory = nullptr;
TDBConvertObjectFactory* TargetConvertObjectFactory = nullptr;
