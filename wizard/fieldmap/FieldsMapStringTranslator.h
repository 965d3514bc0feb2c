#pragma once
// The text form of a field map, with which the many-to-many item map keeps
// one field map per table pair: one row per source column in source order,
// rows joined by "|", each "<include>;<source field>;<destination
// field>;<date format>;<key>" with the flags "-1"/"0". Rows of 3 or 4 parts
// are read too (missing parts empty and "0"). Names must not contain "|" or
// ";". The NULLIF text is not part of it.

#include <QList>
#include <QString>

#include "platform/runtime/Object.h"

class TDestOptions;
class TSourceOptions;

class TFieldsMapStringTranslator : public TObject {
 public:
  // Destination field i belongs to source column i, so the destination
  // options must hold one field per source column in the same order (as
  // after selecting all columns and loading the destination's defaults).
  QString ToText() const;
  // Replaces the column selection and the destination field settings, but
  // only when every row reads (ReadFieldsMapText); otherwise both stay as
  // they were.
  void FromText(const QString& AText);

  // Both borrowed; set before each call.
  TSourceOptions* SourceOptions = nullptr;
  TDestOptions* DestOptions = nullptr;
};

// "-1" or "0".
QString FieldsMapFlag(bool AValue);

// One row of a fields map string.
struct TFieldsMapTextRow {
  bool Include = false;
  QString SourceField;
  QString DestField;
  QString DateFormat;
  bool IsKey = false;
};

// Every row of AText (none for an empty text). A row of fewer than 3 parts
// raises "Fields map row <n> has fewer than 3 parts: <row>", a flag that is
// no boolean text "Fields map row <n>: '<text>' is not a valid boolean
// value" (n counting from 1).
QList<TFieldsMapTextRow> ReadFieldsMapText(const QString& AText);
