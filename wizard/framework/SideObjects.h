#pragma once
// The two sides' database and convert object factories, as the application
// object publishes them (foundation/DBGlobalStore.h,
// transfer/write/ConvertGlobalStore.h). The option models reach their side only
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

// Tests the source side's connection, then the target's, each with its
// dialect's test statement, and opens a lost one again, once (a reopen that
// fails is shown); a side not set up passes. True when both are open. The
// target is not tested once the source failed.
bool CheckSideConnections();
// Both sides that are set up have their connection open.
bool SidesConnected();
