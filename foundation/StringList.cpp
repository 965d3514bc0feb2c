#include "foundation/StringList.h"

#include "platform/runtime/SysUtils.h"

int TStringList::IndexOf(const QString& item) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(FItems.at(i), item)) return i;
  return -1;
}

int TStringList::IndexOfName(const QString& name) const {
  for (int i = 0; i < Count(); ++i) {
    const QString& item = FItems.at(i);
    const qsizetype eq = item.indexOf('=');
    if (eq == name.size() && SameText(item.left(eq), name)) return i;
  }
  return -1;
}

QString TStringList::Names(int index) const {
  const QString& item = FItems.at(index);
  const qsizetype eq = item.indexOf('=');
  return eq < 0 ? QString("") : item.left(eq);
}

QString TStringList::ValueFromIndex(int index) const {
  const QString& item = FItems.at(index);
  const qsizetype eq = item.indexOf('=');
  return eq < 0 ? QString("") : item.mid(eq + 1);
}

QString TStringList::Values(const QString& name) const {
  const int index = IndexOfName(name);
  return index < 0 ? QString("") : ValueFromIndex(index);
}

void TStringList::SetValue(const QString& name, const QString& value) {
  const int index = IndexOfName(name);
  if (value.isEmpty()) {
    if (index >= 0) Delete(index);
  } else if (index >= 0) {
    FItems[index] = name + "=" + value;
  } else {
    FItems.append(name + "=" + value);
  }
}
