#pragma once
// The two sides' database and convert object factories, as the application
// object publishes them (foundation/DBGlobalStore.h,
// transfer/ConvertGlobalStore.h). The option models reach their side only
// here, so that a model made before the side is set up fails with a clear
// message instead of a null pointer.

class TDBConvertObjectFactory;
class TDBObjectFactory;

// Each raises "The source database is not set up." or "The target database
// is not set up." when the application object has not published it.
TDBObjectFactory& RequireSourceDBObjectFactory();
TDBObjectFactory& RequireTargetDBObjectFactory();
TDBConvertObjectFactory& RequireSourceConvertObjectFactory();
TDBConvertObjectFactory& RequireTargetConvertObjectFactory();
