/*
 * Chooses the field map text to edit: the one kept under the source table's name, or a default
 * built from both sides' options.
 */
#include "wizard/FieldsMapper.h"

#include "foundation/StringList.h"
#include "platform/Exception.h"
#include "transfer/DestOptions.h"
#include "transfer/SourceOptions.h"
#include "wizard/DefaultFieldsMap.h"

void TFieldsMapper::LoadFieldsMap() {
  // Without a FieldsMaps list the text is empty, which leads to the default map just as an empty
  // kept one does.
  const QString kept = FieldsMaps ? FieldsMaps->Values(SourceTable) : QString();
  if (kept.isEmpty()) {
    LoadDefaultFieldsMap();
    return;
  }
  FFieldsMapText = kept;
}

void TFieldsMapper::LoadDefaultFieldsMap() {
  if (!SourceOptions || !DestOptions) throw Exception("TFieldsMapper: source or destination options are not set");
  // The destination items are reset first because the default text is built from them.
  DestOptions->LoadDefaultItems();
  FFieldsMapText = DefaultFieldsMapText(*SourceOptions, *DestOptions);
}
