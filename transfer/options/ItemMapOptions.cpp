#include "transfer/options/ItemMapOptions.h"

#include "platform/runtime/Exception.h"
#include "transfer/options/SourceSetOptions.h"

int TItemMapOptions::ItemCount() const {
  if (!SourceSet) throw Exception("TItemMapOptions.ItemCount: no source set is bound.");
  return SourceSet->ItemCount();
}
