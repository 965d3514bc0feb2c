#pragma once
// The values of a statement with many parameter markers, in marker order,
// as they go over a binary protocol: texts in UTF-8, bytes as they are,
// numbers as numbers (a decimal stays its text, so the server reads it as
// it reads a decimal literal). Clear keeps the room for the next set.

#include <QByteArray>
#include <QStringView>
#include <vector>

class TBoundValues {
 public:
  enum class TKind : quint8 { Null, Integer, Decimal, Float, Text, Bytes };
  struct TEntry {
    TKind Kind = TKind::Null;
    qint64 Int = 0;      // Integer; else the offset of Decimal, Text and Bytes bytes
    double Float = 0;
    qsizetype Size = 0;  // of Decimal, Text and Bytes bytes
  };

  void Clear();
  int Count() const { return int(FEntries.size()); }
  // Drops the values from the one with this index on.
  void Truncate(int count);
  void AppendNull() { FEntries.push_back(TEntry{}); }
  void AppendInteger(qint64 value);
  void AppendFloat(double value);
  void AppendDecimal(QStringView text);  // ASCII
  void AppendText(QStringView text);
  void AppendBytes(QByteArrayView bytes);
  // Appends count values of other from its value first on, as they are.
  void AppendFrom(const TBoundValues& other, int first, int count);
  const TEntry& Entry(int i) const { return FEntries[size_t(i)]; }
  // The bytes of a Decimal, Text or Bytes value; in place until the next change.
  const char* Data(const TEntry& entry) const { return FBytes.constData() + entry.Int; }

 private:
  void AppendBytes(TKind kind, QStringView text);

  std::vector<TEntry> FEntries;
  QByteArray FBytes;
};
