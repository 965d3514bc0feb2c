#include "transfer/adapters/ConvertGlobalStore.h"

TDBConvertObjectFactory* SourceConvertObjectFactory = nullptr;
TDBConvertObjectFactory* TargetConvertObjectFactory = nullptr;
