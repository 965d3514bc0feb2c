/*
 * Hands out the published factories of the source and target side as references, raising an
 * exception when the pointer is null.
 */
#include "wizard/SideObjects.h"

#include "foundation/DBGlobalStore.h"
#include "platform/Exception.h"
#include "transfer/ConvertGlobalStore.h"

namespace {

// The global is read at each call, so a factory published later is picked up. Both factories of a
// side fail with the same message, since ASide is all that varies in it.
template <typename T>
T& Require(T* AObject, const char* ASide) {
  if (AObject == nullptr) throw Exception(QStringLiteral("The %1 database is not set up.").arg(ASide));
  return *AObject;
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
