#pragma once
// Where the item grid of a many-to-many item map keeps the columns that a
// run's per-item results are written into. The item-map controller fills it
// when it lays out its columns; the grid batch outputer reads it.

#include <cstdint>

class TItemMapColumnConfig {
 public:
  int32_t NameColumn = 0;
  int32_t ResultColumn = 0;
  int32_t RowsColumn = 0;
  // -1: the grid shows no destination column.
  int32_t TargetColumn = -1;
};
