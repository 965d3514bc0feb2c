#include "wizard/framework/SideObjects.h"

#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/DBGlobalStore.h"
#include "platform/runtime/Exception.h"
#include "transfer/write/ConvertGlobalStore.h"

namespace {

template <typename T>
T& Require(T* AObject, const char* ASide) {
  if (AObject == nullptr) throw Exception(QStringLiteral("The %1 database is not set up.").arg(ASide));
  return *AObject;
}

bool SideChecked(TDBObjectFactory* AFactory) {
  return AFactory == nullptr || AFactory->GetDBLogon()->CheckConnection();
}

bool SideConnected(TDBObjectFactory* AFactory) {
  return AFactory == nullptr || AFactory->GetDBLogon()->IsConnected();
}

}  // namespace

TDBObjectFactory& RequireSourceDBObjectFactory() {
  return Require(SourceDBObjectFactory, "source");
}

TDBObjectFactory& RequireTargetDBObjectFactory() {
  return Require(TargetDBObjectFactory, "target");
}

TDBConvertObjectFactory& RequireSourceConvertObjectFactory() {
  return Require(SourceConvertObjectFactory, "source");
}

TDBConvertObjectFactory& RequireTargetConvertObjectFactory() {
  return Require(TargetConvertObjectFactory, "target");
}

bool CheckSideConnections() {
  return SideChecked(SourceDBObjectFactory) && SideChecked(TargetDBObjectFactory);
}

bool SidesConnected() {
  return SideConnected(SourceDBObjectFactory) && SideConnected(TargetDBObjectFactory);
}
