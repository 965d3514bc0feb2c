#include "platform/db/engine/BoundValues.h"

#include "platform/runtime/SysUtils.h"

void TBoundValues::Clear() {
  FEntries.clear();
  FBytes.resize(0);
}

void TBoundValues::Truncate(int count) {
  if (count >= Count()) return;
  for (size_t i = size_t(count); i < FEntries.size(); ++i) {
    const TEntry& entry = FEntries[i];
    if (entry.Kind == TKind::Decimal || entry.Kind == TKind::Text || entry.Kind == TKind::Bytes) {
      FBytes.truncate(entry.Int);
      break;
    }
  }
  FEntries.resize(size_t(count));
}

void TBoundValues::AppendInteger(qint64 value) {
  TEntry entry;
  entry.Kind = TKind::Integer;
  entry.Int = value;
  FEntries.push_back(entry);
}

void TBoundValues::AppendFloat(double value) {
  TEntry entry;
  entry.Kind = TKind::Float;
  entry.Float = value;
  FEntries.push_back(entry);
}

void TBoundValues::AppendDecimal(QStringView text) {
  AppendBytes(TKind::Decimal, text);
}

void TBoundValues::AppendText(QStringView text) {
  AppendBytes(TKind::Text, text);
}

void TBoundValues::AppendBytes(QByteArrayView bytes) {
  TEntry entry;
  entry.Kind = TKind::Bytes;
  entry.Int = FBytes.size();
  FBytes.append(bytes);
  entry.Size = bytes.size();
  FEntries.push_back(entry);
}

void TBoundValues::AppendBytes(TKind kind, QStringView text) {
  TEntry entry;
  entry.Kind = kind;
  entry.Int = FBytes.size();
  AppendUtf8(FBytes, text);
  entry.Size = FBytes.size() - entry.Int;
  FEntries.push_back(entry);
}

void TBoundValues::AppendFrom(const TBoundValues& other, int first, int count) {
  FEntries.reserve(FEntries.size() + size_t(count));
  for (int i = first; i < first + count; ++i) {
    TEntry entry = other.FEntries[size_t(i)];
    if (entry.Kind == TKind::Decimal || entry.Kind == TKind::Text || entry.Kind == TKind::Bytes) {
      const qsizetype at = FBytes.size();
      FBytes.append(other.FBytes.constData() + entry.Int, entry.Size);
      entry.Int = at;
    }
    FEntries.push_back(entry);
  }
}
