#include "transfer/options/SessionObjectFactory.h"

#include "platform/runtime/Exception.h"

namespace {

TSessionObjectFactory* GSessionObjectFactory = nullptr;

}  // namespace

TSessionObjectFactory* SessionObjectFactory() {
  if (!GSessionObjectFactory) throw Exception("The session object factory is not set.");
  return GSessionObjectFactory;
}

void SetSessionObjectFactory(TSessionObjectFactory* AFactory) {
  GSessionObjectFactory = AFactory;
}
