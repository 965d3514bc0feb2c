#include "foundation/DataStructUtil.h"

#include "foundation/StringUtil.h"
#include "platform/runtime/SysUtils.h"

QString NextNumberedName(const QString& name, int maxLen, int suffixWidth) {
  const QString head = name.left(qMax(0, maxLen - suffixWidth));
  qint64 counter = 1;
  if (name.size() > head.size()) {
    const QString tail = name.mid(head.size());
    qint64 old;
    if (tail.startsWith('_') && TryStrToInt64(tail.mid(1), old)) counter = old + 1;
  }
  return head + "_" + PadLeft(QString::number(counter), suffixWidth - 1, '0');
}

void DequoteStrings(QStringList& strings, QChar quote) {
  for (QString& item : strings) item = DequoteText(item, quote);
}
