#pragma once
// The default field map of a source table and an existing destination
// table, as a fields map string: every source column, paired with the
// destination field of the same name (letter case ignored), else of its
// cleaned name ("." ":" "\" as "_"), else, when both sides have as many
// columns, the field at its position; a column without a partner is left
// out. Date formats are detected from the source sample for date fields.

#include <QString>

class TDestOptions;
class TSourceOptions;

// ASource must have read its sample; ADest names its fields (as after
// LoadDefaultItems).
QString DefaultFieldsMapText(const TSourceOptions& ASource, const TDestOptions& ADest);
