#include "foundation/DBGlobalStore.h"

TDBObjectFactory* SourceDBObjectFactory = nullptr;
TDBObjectFactory* TargetDBObjectFactory = nullptr;
