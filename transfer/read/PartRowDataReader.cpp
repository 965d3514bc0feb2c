#include "transfer/read/PartRowDataReader.h"

#include <algorithm>

int TPartRowDataReader::RowIndex() const {
  return FInner->RowIndex() - FFirstRow + 1;
}

QString TPartRowDataReader::PositionTextOf(int ARowIndex) const {
  return FInner->PositionTextOf(ARowIndex + FFirstRow - 1);
}

void TPartRowDataReader::GotoIndex(int AIndex) {
  FInner->GotoIndex(AIndex + FFirstRow - 1);
}

int TPartRowDataReader::RecordCount() {
  const int inner = FInner->RecordCount();
  if (inner < 0) return -1;
  return std::max(std::min(inner - FFirstRow + 1, FRowCount), 0);
}

bool TPartRowDataReader::HasNext() {
  if (RowIndex() < 1) {
    // Not positioned: by the row loop's rule the window is empty, unless the
    // source cannot count.
    if (FInner->RecordCount() >= 0 || FRowCount <= 0 || !FInner->HasNext()) return false;
    GotoIndex(1);
  }
  return RowIndex() <= FRowCount && FInner->HasNext();
}
