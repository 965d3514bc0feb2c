#include "transfer/options/ItemMapOptions.h"

#include "platform/runtime/Exception.h"
#include "transfer/options/DestSetOptions.h"
#include "transfer/options/SourceSetOptions.h"

int TItemMapOptions::ItemCount() const {
  if (!SourceSet) throw Exception("TItemMapOptions.ItemCount: no source set is bound.");
  return SourceSet->ItemCount();
}

QStringList TItemMapOptions::RunProblems() {
  QStringList problems;
  if (SourceSet) problems << SourceSet->RunProblems();
  if (DestSet) problems << DestSet->RunProblems();
  return problems;
}
