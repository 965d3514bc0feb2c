#include "transfer/ItemMapOptions.h"

#include "platform/Exception.h"
#include "transfer/SourceSetOptions.h"

int TItemMapOptions::ItemCount() const {
  if (!SourceSet) throw Exception("TItemMapOptions.ItemCount: no source set is bound.");
  return SourceSet->ItemCount();
}
