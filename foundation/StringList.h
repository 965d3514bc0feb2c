#pragma once
// A list of strings that may carry "name=value" items: not sorted,
// duplicates allowed; every lookup (of a whole item, of a name) ignores
// letter case. The name of an item is the text before its first "=", its
// value the text after it; an item without "=" has no name.

#include <QString>
#include <QStringList>

class TStringList {
 public:
  TStringList() = default;
  explicit TStringList(QStringList items) : FItems(std::move(items)) {}

  int Count() const { return int(FItems.size()); }
  bool IsEmpty() const { return FItems.isEmpty(); }
  const QString& Strings(int index) const { return FItems.at(index); }
  void SetStrings(int index, const QString& item) { FItems[index] = item; }
  const QStringList& Items() const { return FItems; }

  void Add(const QString& item) { FItems.append(item); }
  void Insert(int index, const QString& item) { FItems.insert(index, item); }
  void Delete(int index) { FItems.removeAt(index); }
  void Clear() { FItems.clear(); }

  // -1 when missing.
  int IndexOf(const QString& item) const;
  int IndexOfName(const QString& name) const;
  QString Names(int index) const;
  QString ValueFromIndex(int index) const;
  // The value of the first item of that name; "" when there is none.
  QString Values(const QString& name) const;
  // Changes the first item of that name, or adds one at the end; an empty
  // value removes the item instead.
  void SetValue(const QString& name, const QString& value);

  bool operator==(const TStringList& other) const { return FItems == other.FItems; }

 private:
  QStringList FItems;
};
